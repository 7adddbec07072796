#pragma once
// The desktop window on GTK + WebKitGTK: a frameless window showing the embedded page, the page
// bridge, window geometry, file dialogs and the default browser. Every method of Framework may be
// called from any thread; the work happens on the GTK thread.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/core/bound_operations.h"
#include "app/services/framework.h"
#include "base/error.h"

namespace vh::gtk {

class ManualWindow;
class PageBridge;
class WorkerPool;

struct FrameworkOptions {
  // Lets WebKitWebDriver drive the page (test builds only).
  bool allowAutomation = false;
  // Starts with the window hidden (in the tray); showWindow brings it up.
  bool startHidden = false;
};

class GtkFramework final : public Framework {
 public:
  explicit GtkFramework(FrameworkOptions options = {});
  ~GtkFramework() override;

  // Opens the window, starts loading the page, calls startup on a thread of its own and runs the
  // GTK loop until the program quits; returns once start-up has returned too (window calls made
  // after the loop ended give up at once). Fails when the display or the web view cannot be had.
  Result<void> run(const OperationTable& operations, std::function<void(Framework&)> startup,
                   std::function<void()> beforeClose);

  void emitEvent(const std::string& name, const json::Value& data) override;
  std::pair<int, int> windowSize() override;
  std::pair<int, int> windowPosition() override;
  void setWindowSize(int width, int height) override;
  void setWindowPosition(int x, int y) override;
  void centerWindow() override;
  void showWindow() override;
  void minimiseWindow() override;
  bool windowInFront() override;
  void quit() override;
  std::string saveFileDialog(const DialogOptions& options) override;
  std::string openFileDialog(const DialogOptions& options) override;
  void openInBrowser(const std::string& url) override;

 private:
  Result<void> buildWindow(const OperationTable& operations);
  void centreOnPrimary();
  void startDrag();
  // GTK thread: runs the before-close handler and ends the loop, once.
  void closeOnce();
  static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
  // The current size, or the one asked for while the window manager has not applied it yet.
  std::pair<int, int> currentSize();

  FrameworkOptions options_;
  std::function<void()> beforeClose_;
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<PageBridge> bridge_;
  std::unique_ptr<ManualWindow> manual_;  // GTK thread only
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::atomic<bool> closing_{false};
  std::optional<std::pair<int, int>> requestedSize_;  // GTK thread only
  std::thread starting_;  // runs the start-up handed to run, joined before run returns
};

}  // namespace vh::gtk
