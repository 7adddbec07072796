// A Win32 program for the Windows tests. With --title it opens one top-level window whose title,
// outer position and size come from its arguments and runs until the window is closed;
// otherwise it writes its arguments and a text to its standard streams and exits.
//
//   --title T --x X --y Y --width W --height H   the window (outer rectangle)
//   --minimised                                  shown minimised
//   --ignore-close                               WM_CLOSE does nothing (only a forced end works)
//   --print-args                                 every argument after this one, one per line, on
//                                                standard output
//   --stderr TEXT                                TEXT on standard error
//   --exit N                                     the exit code
//   --launch T                                   like a launcher: starts another copy of itself
//                                                with the window titled T, then exits

#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

struct Options {
  std::wstring title;
  int x = 100, y = 100, width = 400, height = 300;
  bool minimised = false, ignoreClose = false;
  std::vector<std::wstring> printed;
  std::wstring errorText;
  int exitCode = 0;
  std::wstring launched;
};

bool ignoreClose = false;

Options parse() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  Options o;
  for (int i = 1; i < count; ++i) {
    std::wstring a = argv[i];
    auto next = [&]() -> std::wstring { return i + 1 < count ? argv[++i] : L""; };
    if (a == L"--title")
      o.title = next();
    else if (a == L"--x")
      o.x = std::stoi(next());
    else if (a == L"--y")
      o.y = std::stoi(next());
    else if (a == L"--width")
      o.width = std::stoi(next());
    else if (a == L"--height")
      o.height = std::stoi(next());
    else if (a == L"--minimised")
      o.minimised = true;
    else if (a == L"--ignore-close")
      o.ignoreClose = true;
    else if (a == L"--stderr")
      o.errorText = next();
    else if (a == L"--exit")
      o.exitCode = std::stoi(next());
    else if (a == L"--launch")
      o.launched = next();
    else if (a == L"--print-args") {
      for (++i; i < count; ++i) o.printed.emplace_back(argv[i]);
    }
  }
  ::LocalFree(argv);
  return o;
}

void write(DWORD stream, const std::wstring& text) {
  HANDLE handle = ::GetStdHandle(stream);
  if (!handle || handle == INVALID_HANDLE_VALUE) return;
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes,
                        nullptr, nullptr);
  DWORD written = 0;
  ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE && ignoreClose) return 0;
  if (message == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

// Starts this program again with a window of the title (without quotes in it), not waiting.
bool launch(const std::wstring& title) {
  wchar_t self[MAX_PATH];
  if (!::GetModuleFileNameW(nullptr, self, MAX_PATH)) return false;
  std::wstring line = L"\"" + std::wstring(self) + L"\" --title \"" + title + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
    return false;
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  Options o = parse();
  if (!o.launched.empty()) return launch(o.launched) ? o.exitCode : 3;
  for (const auto& line : o.printed) write(STD_OUTPUT_HANDLE, line + L"\n");
  if (!o.errorText.empty()) write(STD_ERROR_HANDLE, o.errorText);
  if (o.title.empty()) return o.exitCode;

  ignoreClose = o.ignoreClose;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"VornhallTestWindow";
  ::RegisterClassExW(&windowClass);
  HWND window =
      ::CreateWindowExW(0, windowClass.lpszClassName, o.title.c_str(), WS_OVERLAPPEDWINDOW, o.x,
                        o.y, o.width, o.height, nullptr, nullptr, instance, nullptr);
  if (!window) return 2;
  // `show` is what the starter asked for (a hidden start, for one).
  ::ShowWindow(window, o.minimised ? SW_SHOWMINNOACTIVE : show);
  ::UpdateWindow(window);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return o.exitCode;
}
