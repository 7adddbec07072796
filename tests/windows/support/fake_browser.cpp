// A stand-in for Edge in the page window's tests: it reads the arguments the program gives Edge
// and behaves like a Chromium browser with a profile of its own. The first start of a profile
// keeps a hidden "Chrome_MessageWindow" named after the profile folder and, after a start-up
// delay, opens an app window titled "Vornhall" at --window-position with --window-size; a later
// start of the same profile hands its address to that one (which opens another window) and
// exits at once. The browser ends when its last app window closes.
//
//   --app=ADDRESS --user-data-dir=FOLDER --window-size=W,H --window-position=X,Y
//   --background         the first start opens no window (a browser left running by itself)
// Environment: FAKE_BROWSER_DELAY_MS, the start-up delay (default 0).
// Every start appends one line to FOLDER\browser.log: "start <pid>", "hand-off <pid>" or
// "window <pid> <address>", so a test counts starts and windows.

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

constexpr wchar_t profileClass[] = L"Chrome_MessageWindow";
constexpr wchar_t appClass[] = L"Vornhall.FakeBrowserApp";
constexpr ULONG_PTR addressMarker = 0x46425257;  // "FBRW"

struct Options {
  std::wstring address, profile;
  int x = 100, y = 100, width = 800, height = 600;
  bool background = false;
};

std::wstring valueOf(const std::wstring& argument, const std::wstring& name) {
  return argument.rfind(name, 0) == 0 ? argument.substr(name.size()) : std::wstring();
}

Options parse() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  Options o;
  for (int i = 1; i < count; ++i) {
    std::wstring a = argv[i];
    if (auto v = valueOf(a, L"--app="); !v.empty()) o.address = v;
    if (auto v = valueOf(a, L"--user-data-dir="); !v.empty()) o.profile = v;
    if (auto v = valueOf(a, L"--window-size="); !v.empty())
      swscanf(v.c_str(), L"%d,%d", &o.width, &o.height);
    if (auto v = valueOf(a, L"--window-position="); !v.empty())
      swscanf(v.c_str(), L"%d,%d", &o.x, &o.y);
    if (a == L"--background") o.background = true;
  }
  LocalFree(argv);
  return o;
}

Options options;
int openWindows = 0;

void note(const std::wstring& line) {
  std::wstring path = options.profile + L"\\browser.log";
  if (FILE* file = _wfopen(path.c_str(), L"a")) {
    fwprintf(file, L"%ls %lu\n", line.c_str(), GetCurrentProcessId());
    fclose(file);
  }
}

void openAppWindow(const std::wstring& address) {
  HWND window = CreateWindowExW(0, appClass, L"Vornhall", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                options.x, options.y, options.width, options.height, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return;
  ++openWindows;
  note(L"window " + address);
}

LRESULT CALLBACK appProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && --openWindows == 0) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK profileProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData != addressMarker) return FALSE;
    openAppWindow(
        std::wstring(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t)));
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void registerClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(WNDCLASSEXW);
  info.lpfnWndProc = procedure;
  info.hInstance = GetModuleHandleW(nullptr);
  info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  info.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.lpszClassName = name;
  RegisterClassExW(&info);
}

int startUpDelay() {
  wchar_t value[32]{};
  return GetEnvironmentVariableW(L"FAKE_BROWSER_DELAY_MS", value, 32) > 0 ? _wtoi(value) : 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  options = parse();
  if (options.profile.empty()) return 2;
  if (HWND running = FindWindowExW(HWND_MESSAGE, nullptr, profileClass, options.profile.c_str())) {
    note(L"hand-off");
    COPYDATASTRUCT data{addressMarker, static_cast<DWORD>(options.address.size() * sizeof(wchar_t)),
                        options.address.data()};
    DWORD_PTR accepted = FALSE;
    SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                        5000, &accepted);
    return accepted == TRUE ? 0 : 1;
  }
  note(L"start");
  registerClass(profileClass, profileProcedure);
  registerClass(appClass, appProcedure);
  CreateWindowExW(0, profileClass, options.profile.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                  GetModuleHandleW(nullptr), nullptr);
  Sleep(startUpDelay());
  if (!options.background) openAppWindow(options.address);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
