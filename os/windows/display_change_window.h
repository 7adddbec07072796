#pragma once
// The system's notice that the displays changed (a monitor attached or removed, a resolution
// changed): WM_DISPLAYCHANGE. Windows broadcasts it to top-level windows only (a message-only
// window never receives it), so this is a hidden top-level window of its own, on a thread of its
// own with a message loop that sleeps while nothing arrives.

#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "os/windows/win32.h"

namespace vh::os::win {

class DisplayChangeWindow {
 public:
  // `onChange` runs on the window's thread at every notice. The window exists when this
  // returns; null when the system refused to make it.
  static std::unique_ptr<DisplayChangeWindow> start(std::function<void()> onChange);
  // Once this returns `onChange` no longer runs.
  ~DisplayChangeWindow();
  DisplayChangeWindow(const DisplayChangeWindow&) = delete;
  DisplayChangeWindow& operator=(const DisplayChangeWindow&) = delete;

 private:
  explicit DisplayChangeWindow(std::function<void()> onChange) : onChange_(std::move(onChange)) {}
  // Makes the window and reads its messages until told to stop; `made` says whether it exists.
  void run(std::promise<bool>& made);
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void()> onChange_;
  DWORD threadId_ = 0;
  std::thread thread_;
};

}  // namespace vh::os::win
