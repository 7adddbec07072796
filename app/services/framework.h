#pragma once
// What the host needs from the desktop window framework: window geometry and state, events to
// the page, file dialogs and the default browser. The GTK host, the Windows program, the test
// host and unit-test fakes implement it; it lives beside the services because backup and
// opening an address use its dialogs and browser, and App hands it to them.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vh {

struct FileFilter {
  std::string displayName;  // "Zip Files (*.zip)"
  std::string pattern;      // "*.zip"
};

struct DialogOptions {
  std::string title;
  std::string defaultFilename;
  std::vector<FileFilter> filters;
};

class Framework {
 public:
  virtual ~Framework() = default;

  // Sends an event to the page ("backend_log" with a line, "open_settings" with null).
  virtual void emitEvent(const std::string& name, const json::Value& data) = 0;

  virtual std::pair<int, int> windowSize() = 0;
  // The window's top-left corner in screen coordinates, as the monitors are listed.
  virtual std::pair<int, int> windowPosition() = 0;
  virtual void setWindowSize(int width, int height) = 0;
  // In screen coordinates, like windowPosition.
  virtual void setWindowPosition(int x, int y) = 0;
  virtual void centerWindow() = 0;
  virtual void showWindow() = 0;
  virtual void minimiseWindow() = 0;
  // Whether the window is shown and the one the user works in.
  virtual bool windowInFront() = 0;
  // Asks the framework to quit; the before-close handler runs first.
  virtual void quit() = 0;

  // The chosen path, or empty when the user cancelled.
  virtual std::string saveFileDialog(const DialogOptions& options) = 0;
  virtual std::string openFileDialog(const DialogOptions& options) = 0;

  virtual void openInBrowser(const std::string& url) = 0;

  // Whether the window's frame has a title bar and window buttons of its own (a browser app
  // window), so the page shows neither its own buttons nor a drag region.
  virtual bool windowHasTitleBar() { return false; }
};

}  // namespace vh
