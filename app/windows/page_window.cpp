#include "app/windows/page_window.h"

#include <array>

#include <fmt/format.h>

#include "os/windows/processes.h"
#include "os/windows/registry.h"
#include "os/windows/wide_text.h"

namespace vh::windows {
namespace fs = std::filesystem;
namespace {

WindowGeometry centredOnWorkArea(int width, int height) {
  RECT area{0, 0, 1600, 1000};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return {.x = area.left + ((area.right - area.left) - width) / 2,
          .y = area.top + ((area.bottom - area.top) - height) / 2,
          .width = width,
          .height = height};
}

struct WindowSearch {
  DWORD process;
  HWND found = nullptr;
};

// The process's visible top-level window that nobody owns: the browser window itself, not one of
// its pop-ups.
BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != nullptr)
    return TRUE;
  search->found = window;
  return FALSE;
}

// The browser is the program's own window, not the user's program: it starts with none of the
// start options' intents, and the program follows it by its process id alone.
std::optional<DWORD> startProcess(const fs::path& program,
                                  const std::vector<std::string>& arguments) {
  os::StartOptions options;
  options.program = os::toUtf8(program.wstring());
  options.arguments = arguments;
  auto started = os::WindowsProcesses().start(options);
  if (!started) return std::nullopt;
  return static_cast<DWORD>((*started)->pid());
}

}  // namespace

PageWindow::PageWindow(std::string address, Opener opener)
    : address_(std::move(address)),
      opener_(std::move(opener)),
      geometry_(centredOnWorkArea(1600, 1000)) {}

HWND PageWindow::findWindowLocked() {
  if (window_ != nullptr && IsWindow(window_)) return window_;
  window_ = nullptr;
  if (!process_) return nullptr;
  WindowSearch search{.process = *process_};
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  window_ = search.found;
  return window_;
}

void PageWindow::show(std::string_view fragment) {
  std::lock_guard lock(mu_);
  if (HWND window = findWindowLocked()) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return;
  }
  std::string address = address_;
  if (!fragment.empty()) address.append("#").append(fragment);
  process_ = opener_(address, geometry_);
  window_ = nullptr;
}

void PageWindow::minimise() {
  std::lock_guard lock(mu_);
  if (HWND window = findWindowLocked()) ShowWindow(window, SW_MINIMIZE);
}

bool PageWindow::inFront() {
  std::lock_guard lock(mu_);
  HWND window = findWindowLocked();
  return window != nullptr && !IsIconic(window) &&
         GetAncestor(GetForegroundWindow(), GA_ROOTOWNER) == window;
}

void PageWindow::close() {
  std::lock_guard lock(mu_);
  HWND window = findWindowLocked();
  if (window == nullptr) return;
  applyLocked();
  PostMessageW(window, WM_CLOSE, 0, 0);
  window_ = nullptr;
  process_.reset();
}

void PageWindow::applyLocked() {
  RECT rect{};
  // A minimised window reports a place far off screen; its restored place is the one to keep.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
    rect = placement.rcNormalPosition;
  } else if (!GetWindowRect(window_, &rect)) {
    return;
  }
  geometry_ = {.x = rect.left,
               .y = rect.top,
               .width = rect.right - rect.left,
               .height = rect.bottom - rect.top};
}

WindowGeometry PageWindow::geometry() {
  std::lock_guard lock(mu_);
  if (findWindowLocked() != nullptr) applyLocked();
  return geometry_;
}

void PageWindow::remember() {
  (void)geometry();
}

void PageWindow::setSize(int width, int height) {
  std::lock_guard lock(mu_);
  geometry_.width = width;
  geometry_.height = height;
  if (HWND window = findWindowLocked())
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PageWindow::setPosition(int x, int y) {
  std::lock_guard lock(mu_);
  geometry_.x = x;
  geometry_.y = y;
  if (HWND window = findWindowLocked())
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void PageWindow::centre() {
  std::lock_guard lock(mu_);
  geometry_ = centredOnWorkArea(geometry_.width, geometry_.height);
  if (HWND window = findWindowLocked())
    SetWindowPos(window, nullptr, geometry_.x, geometry_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

fs::path findEdge() {
  const std::wstring appPath =
      L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    auto key = os::win::openKey(root, appPath, KEY_READ);
    if (!key) continue;
    auto path = os::win::readString(key->get(), nullptr);
    if (path && !path->empty() && fs::exists(os::toWide(*path))) return os::toWide(*path);
  }
  for (const wchar_t* variable : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
    std::array<wchar_t, MAX_PATH + 1> folder{};
    DWORD length = GetEnvironmentVariableW(variable, folder.data(), folder.size());
    if (length == 0 || length > MAX_PATH) continue;
    fs::path candidate = fs::path(folder.data()) / L"Microsoft\\Edge\\Application\\msedge.exe";
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

std::vector<std::string> edgeArguments(const std::string& address, const fs::path& profileFolder,
                                       const WindowGeometry& geometry) {
  return {
      "--app=" + address,
      "--user-data-dir=" + os::toUtf8(profileFolder.wstring()),
      fmt::format("--window-size={},{}", geometry.width, geometry.height),
      fmt::format("--window-position={},{}", geometry.x, geometry.y),
      "--no-first-run",
      "--no-default-browser-check",
  };
}

PageWindow::Opener browserOpener(fs::path profileFolder) {
  return [profileFolder](const std::string& address,
                         const WindowGeometry& geometry) -> std::optional<DWORD> {
    fs::path edge = findEdge();
    if (!edge.empty()) {
      std::error_code ignored;
      fs::create_directories(profileFolder, ignored);
      if (auto process = startProcess(edge, edgeArguments(address, profileFolder, geometry)))
        return process;
    }
    // No Edge: a tab of the default browser, which the program can neither place nor follow.
    ShellExecuteW(nullptr, L"open", os::toWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return std::nullopt;
  };
}

}  // namespace vh::windows
