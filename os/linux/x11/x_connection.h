#pragma once
// X11 connections and the small helpers every X11 service of the platform layer shares.
//
// Xlib connections must not be shared between threads, so each thread that talks to the server
// gets a connection of its own (threadDisplay). Protocol errors are delivered to one
// process-global handler; ours records errors on our connections for the ErrorTrap of the
// calling thread and passes errors on any other connection (a toolkit's) to the handler that
// was installed before.

#include <X11/Xlib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

namespace vh::os::x11 {

// The calling thread's connection to `displayName` (empty: $DISPLAY), opened on first use (or
// taken over from a thread that ended) and kept for another thread when this one ends; an error
// when the server cannot be reached.
Result<Display*> threadDisplay(const std::string& displayName);

// Opens a connection owned by the caller (close it with closeDisplay), for a thread that
// waits on the connection itself.
Result<Display*> openDisplay(const std::string& displayName);
void closeDisplay(Display* display);
// Held around every call into an X extension library (RandR, X-Resource): those libraries keep
// per-display state in one process-wide list that XCloseDisplay on another thread frees.
std::unique_lock<std::recursive_mutex> lockExtensionState();

// The process-global X error handler (see above); installed by openDisplay and ErrorTrap.
int handleError(Display* display, XErrorEvent* event);

// Collects the first protocol error on `display` raised by this thread while the trap lives.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits for the server to process every request sent so far, then reports whether one failed.
  bool failedAfterSync();
  // Whether an error has arrived (no round trip).
  bool failed() const;
  // The error's code (BadWindow, BadAccess, ...), 0 when none.
  int errorCode() const;
  // The server's text for the error, such as "BadWindow (invalid Window parameter)".
  std::string message() const;

 private:
  Display* display_;
  ErrorTrap* outer_;
  int code_ = 0;
  friend int handleError(Display*, XErrorEvent*);
};

Atom atom(Display* display, const char* name);

// A 32-bit property as a list (CARDINAL, WINDOW, ATOM); nothing when it is missing or the window
// is gone.
std::optional<std::vector<unsigned long>> longProperty(Display* display, Window window,
                                                       const char* name, Atom type);
// An 8-bit property of the given type as bytes; nothing when missing.
std::optional<std::string> byteProperty(Display* display, Window window, const char* name,
                                        Atom type);

// Sends an EWMH client message about `window` to the root window, as a pager would.
void sendRootMessage(Display* display, Window window, const char* type,
                     std::initializer_list<long> data);

}  // namespace vh::os::x11
