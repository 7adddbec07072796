#pragma once
// The system's save and open dialogs for the page's export and import. A dialog is owned by the
// page window, so it opens in front of it and keeps it disabled while open, and only one is open
// at a time: a second asked for meanwhile (a double click) is answered as cancelled and the open
// one comes to the front.

#include <functional>
#include <mutex>
#include <string>

#include "app/services/framework.h"
#include "os/windows/win32.h"

namespace vh::windows {

// The chosen path, or empty when the user cancelled. `owner` may be none.
std::string saveFileDialog(const DialogOptions& options, HWND owner);
std::string openFileDialog(const DialogOptions& options, HWND owner);

// Runs one dialog at a time; any thread.
class DialogGate {
 public:
  // The dialog's answer, or empty at once when another dialog is open (`busy` runs then).
  std::string run(const std::function<std::string()>& dialog, const std::function<void()>& busy);

 private:
  std::mutex open_;
};

// The dialog's filter block: "name\0pattern\0" for each filter, ended by one more NUL.
std::wstring filterBlock(const std::vector<FileFilter>& filters);

}  // namespace vh::windows
