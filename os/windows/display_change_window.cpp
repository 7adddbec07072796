#include "os/windows/display_change_window.h"

namespace vh::os::win {
namespace {

constexpr wchar_t windowClass[] = L"VornhallDisplayChanges";

// The window's object: the system calls the window procedure without any context.
thread_local DisplayChangeWindow* windowOfThisThread = nullptr;

bool registerWindowClass(WNDPROC procedure) {
  WNDCLASSEXW description{};
  description.cbSize = sizeof description;
  description.lpfnWndProc = procedure;
  description.hInstance = ::GetModuleHandleW(nullptr);
  description.lpszClassName = windowClass;
  // A second desktop object finds the class already there.
  return ::RegisterClassExW(&description) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

std::unique_ptr<DisplayChangeWindow> DisplayChangeWindow::start(std::function<void()> onChange) {
  std::unique_ptr<DisplayChangeWindow> window(new DisplayChangeWindow(std::move(onChange)));
  std::promise<bool> made;
  auto exists = made.get_future();
  window->thread_ =
      std::thread([self = window.get(), made = std::move(made)]() mutable { self->run(made); });
  if (!exists.get()) {
    window->thread_.join();
    return nullptr;
  }
  return window;
}

DisplayChangeWindow::~DisplayChangeWindow() {
  if (!thread_.joinable()) return;
  ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

void DisplayChangeWindow::run(std::promise<bool>& made) {
  threadId_ = ::GetCurrentThreadId();
  windowOfThisThread = this;
  MSG message;
  // The thread's message queue exists before anyone posts to it.
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  HWND window = nullptr;
  if (registerWindowClass(&windowProcedure))
    // A top-level popup that is never shown and stays off the taskbar.
    window = ::CreateWindowExW(WS_EX_TOOLWINDOW, windowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  made.set_value(window != nullptr);
  if (window == nullptr) return;
  // Sent messages (the broadcast) are handled inside GetMessageW.
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::DestroyWindow(window);
}

LRESULT CALLBACK DisplayChangeWindow::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  if (message == WM_DISPLAYCHANGE && windowOfThisThread != nullptr) windowOfThisThread->onChange_();
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vh::os::win
