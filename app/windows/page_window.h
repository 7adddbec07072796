#pragma once
// The window that shows the page: a browser window on the program's own address, whose geometry
// the program restores and saves. It is another process's window, so the program opens it,
// finds it by that process, and remembers its place while it is open.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/windows/win32.h"

namespace vh::windows {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 1600;
  int height = 1000;
};

class PageWindow {
 public:
  // Opens a window on the address with this geometry; gives the process that owns the window
  // when it can be followed (an Edge app window), or nothing (the default browser's tab, or no
  // browser at all).
  using Opener =
      std::function<std::optional<DWORD>(const std::string& address, const WindowGeometry&)>;

  // Starts centred on the primary monitor's work area at the initial size.
  PageWindow(std::string address, Opener opener);

  // Brings an open window to the front, or opens one; a new one on the page's part named by
  // the fragment ("settings": the address ends in "#settings").
  void show(std::string_view fragment = {});
  void minimise();
  // Whether the window is open, not minimised, and the foreground window.
  bool inFront();
  // Closes the window; the program stays in the tray.
  void close();

  // The window's geometry while it is open, the last one seen or set otherwise.
  WindowGeometry geometry();
  void setSize(int width, int height);
  void setPosition(int x, int y);
  void centre();
  // Notes the open window's place, so it is known after the window is gone.
  void remember();

 private:
  HWND findWindowLocked();
  void applyLocked();

  std::string address_;
  Opener opener_;
  std::mutex mu_;
  WindowGeometry geometry_;       // under mu_
  std::optional<DWORD> process_;  // under mu_: the window's owner
  HWND window_ = nullptr;         // under mu_: the window last found
};

// Opens the address in a Microsoft Edge app window with a profile folder of the program's own,
// or in the default browser when Edge is missing.
PageWindow::Opener browserOpener(std::filesystem::path profileFolder);

// The Edge program, from its "App Paths" entry or its usual folders; empty when it is missing.
std::filesystem::path findEdge();

// The arguments of an Edge app window on the address with its own profile and this geometry.
std::vector<std::string> edgeArguments(const std::string& address,
                                       const std::filesystem::path& profileFolder,
                                       const WindowGeometry& geometry);

}  // namespace vh::windows
