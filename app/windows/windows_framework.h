#pragma once
// The window framework of the Windows program: the page window is a browser window on the
// program's own address, events go to the page through the page server's event stream, and the
// dialogs are the system's.

#include <functional>

#include "app/services/framework.h"
#include "app/windows/file_dialogs.h"
#include "app/windows/page_window.h"

namespace vh::windows {

class WindowsFramework final : public Framework {
 public:
  using EventSink = std::function<void(const std::string& name, const json::Value& data)>;
  // `closing` runs when the page asks to close its window (before the window goes), so the
  // geometry is saved then too; the program stays in the tray.
  WindowsFramework(PageWindow& window, EventSink events, std::function<void()> closing);

  void emitEvent(const std::string& name, const json::Value& data) override;
  std::pair<int, int> windowSize() override;
  std::pair<int, int> windowPosition() override;
  void setWindowSize(int width, int height) override;
  void setWindowPosition(int x, int y) override;
  void centerWindow() override;
  void showWindow() override;
  void minimiseWindow() override;
  bool windowInFront() override;
  // Closes the page window only: on Windows the program lives on in the tray until its Exit.
  void quit() override;
  std::string saveFileDialog(const DialogOptions& options) override;
  std::string openFileDialog(const DialogOptions& options) override;
  void openInBrowser(const std::string& url) override;
  // Edge's app window, or the default browser's: either draws its own title bar.
  bool windowHasTitleBar() override { return true; }

 private:
  std::string runDialog(bool save, const DialogOptions& options);

  PageWindow& window_;
  EventSink events_;
  DialogGate dialogs_;
  std::function<void()> closing_;
};

}  // namespace vh::windows
