#pragma once
// The window that shows the page: a browser window on the program's own address, whose geometry
// the program restores and saves. It is another process's window, so the program starts the
// browser, keeps the started process's handle (its id cannot be taken by a stranger while the
// handle is held), and finds the window among the windows of that process or of the browser
// process that already serves the program's profile (a second browser start hands its address
// to that one and ends). While a start is under way no second one is made, so a double click
// on Open opens one window.
//
// Geometry: see page_window_geometry.h for the units. A minimised or maximised window is kept
// by its normal rectangle, so a maximised window is never stored as its off-screen frame.

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/windows/page_window_geometry.h"
#include "os/windows/owned_handle.h"
#include "os/windows/win32.h"

namespace vh::windows {

class PageWindow {
 public:
  // Opens a window on the address with this geometry; gives the started browser process (a
  // handle that can be waited on), or nothing when there is none to follow (the default
  // browser's tab, or no browser at all).
  using Opener = std::function<os::win::OwnedHandle(const std::string& address,
                                                    const WindowGeometry& geometry)>;
  // Runs once for every window found for the first time (the taskbar identity is given there).
  using WindowFound = std::function<void(HWND window)>;

  // Starts centred on the primary monitor's work area at the initial size. `profileFolder`:
  // the browser profile the opener uses, empty when none.
  PageWindow(std::string address, Opener opener, std::filesystem::path profileFolder = {},
             WindowFound found = {});

  // Brings an open window to the front, or opens one; a new one on the page's part named by
  // the fragment ("settings": the address ends in "#settings").
  void show(std::string_view fragment = {});
  void minimise();
  // Whether the window is open, not minimised, and the foreground window.
  bool inFront();
  // Closes the window; the program stays in the tray.
  void close();
  // The open window, or none.
  HWND handle();

  // The window's geometry while it is open, the last one seen or set otherwise.
  WindowGeometry geometry();
  void setSize(int width, int height);
  void setPosition(int x, int y);
  void centre();
  // Notes the open window's place, so it is known after the window is gone. True once, when
  // the window seen before is gone (closed by the user with the browser's own button).
  bool remember();

 private:
  HWND findWindowLocked();
  bool startPendingLocked();
  void applyLocked();

  std::string address_;
  Opener opener_;
  std::wstring profileFolder_;
  WindowFound found_;
  std::mutex mu_;
  WindowGeometry geometry_;                      // under mu_
  os::win::OwnedHandle process_;                 // under mu_: the browser last started
  std::chrono::steady_clock::time_point start_;  // under mu_: when it was started
  HWND window_ = nullptr;                        // under mu_: the window last found
  bool seen_ = false;                            // under mu_: a window was found since the start
};

// Whether a browser window's title is the page's: its own title, or, before the page has set
// it, its address without the scheme.
bool isPageTitle(std::wstring_view title, std::string_view address);

// The class and name of the hidden window a Chromium browser keeps for its profile, by which a
// later start of the same profile finds the running one.
inline constexpr wchar_t profileWindowClass[] = L"Chrome_MessageWindow";

// Opens the address in an app window of the browser (Edge, from findEdge, unless given) with a
// profile folder of the program's own, or in the default browser when there is no browser.
PageWindow::Opener browserOpener(std::filesystem::path profileFolder,
                                 std::filesystem::path browser = {});

// The Edge program, from its "App Paths" entry or its usual folders; empty when it is missing.
std::filesystem::path findEdge();

// The arguments of an Edge app window on the address with its own profile and this geometry,
// on a monitor of this scale.
std::vector<std::string> edgeArguments(const std::string& address,
                                       const std::filesystem::path& profileFolder,
                                       const WindowGeometry& geometry, unsigned dpi);

}  // namespace vh::windows
