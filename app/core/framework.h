#pragma once
// What the host needs from the desktop window framework: window geometry and state, events to
// the page, file dialogs and the default browser. The GTK host, the test host and unit-test
// fakes implement it.

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"

namespace vh {

struct FileFilter {
  std::string DisplayName;  // "Zip Files (*.zip)"
  std::string Pattern;      // "*.zip"
};

struct DialogOptions {
  std::string Title;
  std::string DefaultFilename;
  std::vector<FileFilter> Filters;
};

class Framework {
 public:
  virtual ~Framework() = default;

  // Sends an event to the page ("backend_log" with a line, "open_settings" with null).
  virtual void EmitEvent(const std::string& name, const json::Value& data) = 0;

  virtual std::pair<int, int> WindowGetSize() = 0;
  virtual std::pair<int, int> WindowGetPosition() = 0;
  virtual void WindowSetSize(int width, int height) = 0;
  // Relative to the top-left corner of the work area of the monitor that holds the window.
  virtual void WindowSetPosition(int x, int y) = 0;
  virtual void WindowCenter() = 0;
  virtual void WindowShow() = 0;
  virtual void WindowMinimise() = 0;
  // Asks the framework to quit; the before-close handler runs first.
  virtual void Quit() = 0;

  // The chosen path, or empty when the user cancelled.
  virtual std::string SaveFileDialog(const DialogOptions& options) = 0;
  virtual std::string OpenFileDialog(const DialogOptions& options) = 0;

  virtual void BrowserOpenURL(const std::string& url) = 0;
};

}  // namespace vh
