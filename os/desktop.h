#pragma once
// The desktop: its windows, monitors and preparation, in terms every desktop understands (an
// X11 window manager, Win32, a Wayland compositor's IPC). Callers say what they want done to a
// window; each implementation decides how. The rules built on it (monitor ordering, layout
// capture, window search) are written once below this interface. Every operation may be called
// from any thread.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/error.h"
#include "base/log.h"
#include "os/types.h"

namespace vh::os {

// How a window stands before the user.
enum class WindowState {
  shown,
  minimised,
  // On a virtual desktop other than the one in view.
  onOtherDesktop,
  // Not for the user's eyes: a window the system or its program keeps hidden.
  hiddenBySystem,
};

// One top-level window as a listing reads it.
struct ListedWindow {
  WindowHandle handle = 0;
  std::string title;  // empty when it has none or it cannot be read
  ProcessId pid = 0;  // the owning process; 0 when unknown
  WindowState state = WindowState::shown;
  // Part of the desktop's own shell (the desktop itself, a dock, a panel): never the user's.
  bool shell = false;
  // The outer rectangle, frame included, in screen coordinates; all zero when unreadable. On
  // Windows the frame the user sees, without the invisible resize borders.
  Rect outer;
  // What a complete listing reads besides, where the desktop keeps it cheaply at hand.
  bool maximised = false;
  // The virtual desktop it stands on, counted from 1; 0 when unknown or on every desktop.
  int64_t desktop = 0;
  bool allDesktops = false;
  bool keptAbove = false;
  // Where a minimised or maximised window goes back to, in screen coordinates, when the desktop
  // keeps that apart from `outer` (Windows); all zero otherwise.
  Rect normal = {};
  bool operator==(const ListedWindow&) const = default;
};

// What it takes to start a running program again, as its process was started.
struct ProcessLaunch {
  // The command line's arguments after the program itself.
  std::vector<std::string> arguments;
  // The process's current folder; empty when unreadable.
  std::string workingDirectory;
  bool operator==(const ProcessLaunch&) const = default;
};

// How much a listing reads.
enum class WindowListing {
  // Every window with all it holds: what a layout capture reads. A desktop may leave the title
  // of a window hidden by the system unread.
  complete,
  // The windows a placement can bring before the user (every state but hidden by the system)
  // with handle, title and owner only; state, shell and outer keep their defaults. A window
  // search reads this at every notice, so a desktop answers it as cheaply as it can.
  placeable,
};

// The window a launch is expected to bring up, as the window search looks for it.
struct ExpectedWindow {
  ProcessId pid = 0;       // the launched process; 0 when the search goes by title alone
  std::string titleMatch;  // part of the title, any letter case; empty: any titled window
  bool operator==(const ExpectedWindow&) const = default;
};

// What a desktop did with a placement told before the window appears.
enum class AdvancePlacement {
  // It cannot promise the window appears in place (Win32; X11, which places a launched window
  // before it is mapped where it can, yet leaves the search to place it as well).
  unsupported,
  // It will put the window at the rectangle as the window appears (a compositor's rule).
  arranged,
};

// The answer of a desktop that offers no public way to do what was asked.
inline Result<void> notSupportedHere() {
  return fail("not supported on this platform");
}

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The top-level windows, front to back.
  virtual Result<std::vector<ListedWindow>> listWindows(WindowListing listing) = 0;
  // The owning process of one window; 0 when unknown.
  virtual ProcessId windowOwner(WindowHandle window) = 0;
  // The outer rectangle of one window, frame included, in screen coordinates.
  virtual Result<Rect> outerRectangle(WindowHandle window) = 0;
  // Moves and sizes the window so that its outer rectangle lands on `outer`, and shows it;
  // the stacking order is left as it is.
  virtual Result<void> place(WindowHandle window, const Rect& outer) = 0;
  // Brings the window back from minimised, maximised or another virtual desktop, so that a
  // placement right after it holds; the outcome is not reported.
  virtual void restore(WindowHandle window) = 0;

  // What a window rule asks of a placed window beyond its rectangle. A desktop that offers no
  // public way answers an error (notSupportedHere()); the window keeps its place either way.
  // Puts the window on the numbered virtual desktop (1 for the first).
  virtual Result<void> moveToVirtualDesktop(WindowHandle /*window*/, int64_t /*number*/) {
    return notSupportedHere();
  }
  // Shows the window on every virtual desktop.
  virtual Result<void> showOnAllDesktops(WindowHandle /*window*/) { return notSupportedHere(); }
  // Keeps the window above the others that are not kept above.
  virtual Result<void> keepAbove(WindowHandle /*window*/) { return notSupportedHere(); }
  virtual Result<void> minimise(WindowHandle /*window*/) { return notSupportedHere(); }
  // Maximises the window on the monitor it stands on.
  virtual Result<void> maximise(WindowHandle /*window*/) { return notSupportedHere(); }

  // Placement told in advance, called where a launch's window search begins: the window this
  // launch brings up should stand at `outer`. A desktop that can place a window before it is
  // shown (a compositor's rule keyed on the process id or the title) arranges that and answers
  // `arranged`, so the first frame the user sees is in place; the others answer `unsupported`.
  // Either way the engine then searches for the window as it always does, which files its owner
  // for teardown and writes the same log lines. A desktop that arranged the placement counts a
  // window change once its rule has placed the window, so the search's wait ends at once, and
  // may answer the search's listings from what its rule matched, which makes the search cheap.
  // After an `arranged` answer the engine does not place again a window it finds already
  // standing at `outer`, and still holds it there against a program that moves its own window.
  // Whether placeInAdvance can ever arrange anything here: the engine skips the monitor read a
  // placement told in advance needs on desktops that cannot.
  virtual bool placesInAdvance() { return false; }
  virtual AdvancePlacement placeInAdvance(const ExpectedWindow&, const Rect& /*outer*/) {
    return AdvancePlacement::unsupported;
  }

  // A count that grows whenever the desktop notices something a window search or a placement
  // may care about: a window appeared, was shown, renamed or moved. Without notices it stays 0.
  virtual uint64_t windowChanges() { return 0; }
  // Returns as soon as windowChanges() differs from `since` (true), or after `limit` on `clock`
  // (false). Without notices it sleeps the whole limit.
  virtual bool waitForWindowChange(Clock& clock, uint64_t /*since*/,
                                   std::chrono::nanoseconds limit) {
    clock.sleepFor(limit);
    return false;
  }

  // Focus notices: `onChange` runs, briefly, on the desktop's own thread whenever the window the
  // user works in may have changed, so focus rules act at once instead of at their next look.
  // A later call replaces the callback; an empty one ends the notices, and once this returns
  // the old callback no longer runs. A desktop without such notices never calls it.
  virtual void notifyFocusChanges(std::function<void()> /*onChange*/) {}
  // Monitor notices, with the same contract: `onChange` runs, briefly, on the desktop's own
  // thread whenever the attached monitors or their arrangement may have changed. A dock brings
  // several notices one after another; the caller waits for them to settle. A desktop without
  // such notices never calls it.
  virtual void notifyMonitorChanges(std::function<void()> /*onChange*/) {}
  // Whether ending the process would end more than the program a window search matched: the
  // desktop's shell, or a process that hosts the windows of many programs (on Windows File
  // Explorer, the store apps' frame host, Windows Terminal). A teardown never ends it.
  virtual bool hostsOtherWindows(ProcessId /*pid*/) { return false; }
  // Whether the process shows this program's own page (a browser window the program opened for
  // it, owned by another process than the program's): a layout capture leaves it out.
  virtual bool showsOwnPage(ProcessId /*pid*/) { return false; }

  // The executable file of a running process.
  virtual Result<std::string> executablePath(ProcessId pid) = 0;
  // The arguments and current folder of a running process. Another user's process may keep
  // both (Windows) or its folder (Linux) unread; a capture without them still stands, so callers
  // take an error or an empty folder as "unknown".
  virtual Result<ProcessLaunch> processLaunch(ProcessId /*pid*/) {
    return std::unexpected(notSupportedHere().error());
  }
  // The window the user is working in, 0 when there is none.
  virtual WindowHandle foregroundWindow() = 0;

  // The attached monitors in the system's enumeration order.
  virtual Result<std::vector<RawMonitor>> monitors() = 0;
  // Puts every display back in the mode the system stores as its own.
  virtual Result<void> restoreDisplaySettings() = 0;

  // Moves target - 1 desktops to the right of the current one; below 2 does nothing.
  virtual Result<void> switchVirtualDesktop(int64_t target) = 0;
  // Makes window coordinates physical pixels on every monitor, whatever its scale.
  virtual Result<void> usePhysicalPixels() = 0;
  // The console's line at start about placing windows in this session: which desktop places
  // them and, where it cannot place every window (XWayland in a Wayland session), what it
  // cannot and what the user can do; "" when there is nothing to tell.
  virtual std::string placementLimits() { return {}; }
  // Whether the desktop can turn on, at the user's request, the piece that would let the
  // session's own compositor place every window (in GNOME without the program's extension:
  // the extension). Only then does enablePlacementExtension do anything.
  virtual bool offersPlacementExtension() { return false; }
  // Turns that piece on; the program places through it from the next session on, since its
  // desktop is chosen at start. An error says why it could not, as the system answered.
  virtual Result<void> enablePlacementExtension() {
    return fail("turning on an extension is not needed on this desktop");
  }
};

// The monitors ordered primary first, then by ascending left edge (stable), numbered from 1.
Result<std::vector<Monitor>> GetMonitors(Desktop& desktop);

// The user's running programs, one record per process from its front-most window, with the
// monitor, monitor-relative geometry (a minimised or maximised window's normal one), state and
// virtual desktop of that window and what it takes to start the program again. Shown and
// minimised windows count, and windows on another virtual desktop when the desktop tells which.
// `ownExecutableName` is the program's own executable file name in lower case, whose windows
// are left out. A window of the desktop's shell, or of a process that hosts other programs'
// windows or draws part of the shell, cannot be started again from its command line: it is left
// out with a line to `note`.
Result<std::vector<CapturedWindow>> GetVisibleWindows(Desktop& desktop,
                                                      std::string_view ownExecutableName,
                                                      const LogSink& note = {});

// One search, front to back, for the window a launch step brought up: with a process id, the
// first placeable titled window of that process (whose title contains the match, when one is
// given); otherwise, or when that fails, the first placeable window whose title contains the
// non-empty match. Matching ignores letter case. 0 when nothing matches.
WindowHandle findWindowHandle(Desktop& desktop, ProcessId pid, std::string_view titleMatch);

// The executable path of the foreground window's process.
Result<std::string> GetActiveWindowExecutablePath(Desktop& desktop);

}  // namespace vh::os
