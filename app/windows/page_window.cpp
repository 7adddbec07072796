#include "app/windows/page_window.h"

#include <array>

#include <fmt/format.h>

#include "os/windows/processes.h"
#include "os/windows/registry.h"
#include "os/windows/wide_text.h"
// After windows.h, which it builds on.
#include <shellscalingapi.h>

namespace vh::windows {
namespace fs = std::filesystem;
namespace {

// The page's own title (frontend/index.html).
constexpr std::wstring_view pageTitle = L"Vornhall";
// How long a started browser may take to show its window before Open may start another.
constexpr auto startAllowance = std::chrono::seconds(15);

MonitorArea areaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof(MONITORINFO);
  MonitorArea area{.monitor = {0, 0, 1600, 1000}, .work = {0, 0, 1600, 1000}};
  if (monitor == nullptr || !GetMonitorInfoW(monitor, &info)) return area;
  area.monitor = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                  info.rcMonitor.bottom};
  area.work = {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
  UINT dpiX = 0, dpiY = 0;
  if (GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY) == S_OK && dpiX != 0)
    area.dpi = dpiX;
  return area;
}

MonitorArea primaryArea() {
  return areaOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

MonitorArea areaAt(int x, int y) {
  return areaOf(MonitorFromPoint({x, y}, MONITOR_DEFAULTTONEAREST));
}

struct WindowSearch {
  DWORD process;
  std::string_view address;
  HWND found = nullptr;
};

// The process's visible top-level window that nobody owns and that shows the page: the
// browser window itself, not one of its pop-ups or another site's window.
BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window) ||
      GetWindow(window, GW_OWNER) != nullptr)
    return TRUE;
  std::array<wchar_t, 512> title{};
  GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
  if (!isPageTitle(title.data(), search->address)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND pageWindowOf(DWORD process, std::string_view address) {
  if (process == 0) return nullptr;
  WindowSearch search{.process = process, .address = address};
  EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool isRunning(HANDLE process) {
  return process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}

// The browser process that serves the profile, found by its profile window; 0 when none runs.
DWORD profileProcess(const std::wstring& profileFolder) {
  if (profileFolder.empty()) return 0;
  HWND window = FindWindowExW(HWND_MESSAGE, nullptr, profileWindowClass, profileFolder.c_str());
  DWORD owner = 0;
  if (window != nullptr) GetWindowThreadProcessId(window, &owner);
  return owner;
}

// The browser is the program's own window, not the user's program: it starts with none of the
// start options' intents. The handle is opened while the start's own handle still holds the
// process, so it names that process and no later one with the same id.
os::win::OwnedHandle startProcess(const fs::path& program,
                                  const std::vector<std::string>& arguments) {
  os::StartOptions options;
  options.program = os::toUtf8(program.wstring());
  options.arguments = arguments;
  auto started = os::WindowsProcesses().start(options);
  if (!started) return nullptr;
  return os::win::ownHandle(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                        static_cast<DWORD>((*started)->pid())));
}

ScreenRect screenRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

bool isPageTitle(std::wstring_view title, std::string_view address) {
  if (title == pageTitle) return true;
  std::string_view rest = address.substr(std::min(address.find("://"), address.size()));
  if (rest.starts_with("://")) rest.remove_prefix(3);
  std::wstring host = os::toWide(std::string(rest.substr(0, rest.find('/'))));
  if (host.empty()) return false;
  // The host and port whole: 127.0.0.1:4711 is not in 127.0.0.1:47110.
  for (size_t at = title.find(host); at != std::wstring_view::npos; at = title.find(host, at + 1)) {
    size_t end = at + host.size();
    if (end == title.size() || title[end] == L'/') return true;
  }
  return false;
}

PageWindow::PageWindow(std::string address, Opener opener, fs::path profileFolder,
                       WindowFound found)
    : address_(std::move(address)),
      opener_(std::move(opener)),
      profileFolder_(profileFolder.wstring()),
      found_(std::move(found)),
      geometry_(centredOn(primaryArea(), 1600, 1000)) {}

HWND PageWindow::findWindowLocked() {
  if (window_ != nullptr && IsWindow(window_)) return window_;
  window_ = nullptr;
  if (isRunning(process_.get())) window_ = pageWindowOf(GetProcessId(process_.get()), address_);
  if (window_ == nullptr) window_ = pageWindowOf(profileProcess(profileFolder_), address_);
  if (window_ != nullptr) {
    seen_ = true;
    if (found_) found_(window_);
  }
  return window_;
}

// A browser started a moment ago that has not shown its window yet: either it is still
// starting, or it handed the address to the profile's running browser, which opens it.
bool PageWindow::startPendingLocked() {
  if (seen_ || start_ == std::chrono::steady_clock::time_point{}) return false;
  if (std::chrono::steady_clock::now() - start_ > startAllowance) return false;
  return isRunning(process_.get()) || profileProcess(profileFolder_) != 0;
}

HWND PageWindow::handle() {
  std::lock_guard lock(mu_);
  return findWindowLocked();
}

void PageWindow::show(std::string_view fragment) {
  std::lock_guard lock(mu_);
  if (HWND window = findWindowLocked()) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return;
  }
  if (startPendingLocked()) return;
  std::string address = address_;
  if (!fragment.empty()) address.append("#").append(fragment);
  process_ = opener_(address, geometry_);
  start_ = process_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
  seen_ = false;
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
  seen_ = false;
  process_.reset();
}

void PageWindow::applyLocked() {
  MonitorArea area = areaOf(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST));
  // A minimised window reports a place far off screen and a maximised one its monitor with
  // the frame hanging over the edges; their normal rectangle is the one to keep.
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(WINDOWPLACEMENT);
  RECT rect{};
  ScreenRect outer;
  if ((IsIconic(window_) || IsZoomed(window_)) && GetWindowPlacement(window_, &placement)) {
    outer = screenFromWorkspace(screenRect(placement.rcNormalPosition), area);
    area = areaAt(outer.left, outer.top);
  } else if (GetWindowRect(window_, &rect)) {
    outer = screenRect(rect);
  } else {
    return;
  }
  geometry_ = geometryOf(outer, area.dpi);
}

WindowGeometry PageWindow::geometry() {
  std::lock_guard lock(mu_);
  if (findWindowLocked() != nullptr) applyLocked();
  return geometry_;
}

bool PageWindow::remember() {
  std::lock_guard lock(mu_);
  bool wasOpen = window_ != nullptr;
  if (findWindowLocked() != nullptr) {
    applyLocked();
    return false;
  }
  return wasOpen;
}

void PageWindow::setSize(int width, int height) {
  std::lock_guard lock(mu_);
  geometry_.width = width;
  geometry_.height = height;
  if (HWND window = findWindowLocked()) {
    unsigned dpi = areaOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)).dpi;
    SetWindowPos(window, nullptr, 0, 0, toPhysical(width, dpi), toPhysical(height, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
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
  HWND window = findWindowLocked();
  MonitorArea area =
      window ? areaOf(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) : primaryArea();
  geometry_ = centredOn(area, geometry_.width, geometry_.height);
  if (window != nullptr)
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
                                       const WindowGeometry& geometry, unsigned dpi) {
  EdgePlacement placement = edgePlacement(geometry, dpi);
  return {
      "--app=" + address,
      "--user-data-dir=" + os::toUtf8(profileFolder.wstring()),
      fmt::format("--window-size={},{}", placement.width, placement.height),
      fmt::format("--window-position={},{}", placement.x, placement.y),
      "--no-first-run",
      "--no-default-browser-check",
  };
}

PageWindow::Opener browserOpener(fs::path profileFolder, fs::path browser) {
  return [profileFolder, browser](const std::string& address,
                                  const WindowGeometry& geometry) -> os::win::OwnedHandle {
    fs::path program = browser.empty() ? findEdge() : browser;
    // The new window (or the running browser the start hands over to) may take the front: the
    // user asked for it through us, and Windows lets only the process with the last input
    // bring a window forward, or one it allows.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!program.empty()) {
      std::error_code ignored;
      fs::create_directories(profileFolder, ignored);
      unsigned dpi = areaAt(geometry.x, geometry.y).dpi;
      if (auto process =
              startProcess(program, edgeArguments(address, profileFolder, geometry, dpi)))
        return process;
    }
    // No Edge: a tab of the default browser, which the program can neither place nor follow.
    ShellExecuteW(nullptr, L"open", os::toWide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return nullptr;
  };
}

}  // namespace vh::windows
