#include "engine/alignment.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/window_arrangement.h"
#include "engine/window_fit.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

constexpr auto searchLimit = 15s;
constexpr auto searchPause = 200ms;
constexpr auto firstReplacement = 300ms;
constexpr auto secondReplacement = 700ms;
// Programs that restore their own last position do it while they settle, within the first
// second or two after showing the window: such a move within this time of the placement is
// undone. Later moves are the user's.
constexpr auto holdTime = 3s;
// Enough for a program that moves its window a few times while it loads; a program that fights
// every put-back is left where it insists after this many.
constexpr int maxPutBacks = 5;
// A window counts as moved away when its corner leaves the target or its size differs by more
// than this: window managers round sizes to a program's size steps (terminal cells).
constexpr int32_t sizeSlack = 32;

struct Placement {
  os::WindowHandle window;
  CornerAndSize outer;
};

os::Rect rectOf(const CornerAndSize& outer) {
  return os::Rect::atCorner(outer.x, outer.y, outer.width, outer.height);
}

Result<void> place(os::Desktop& desktop, const Placement& p) {
  return desktop.place(p.window, rectOf(p.outer));
}

// Every titled window the search looked at as "title" (PID: n), front to back, joined by " | ".
std::string visibleWindowList(os::Desktop& desktop) {
  std::string list;
  auto windows = desktop.listWindows(os::WindowListing::placeable);
  if (!windows) return list;
  for (const auto& window : *windows) {
    if (window.title.empty()) continue;
    if (!list.empty()) list += " | ";
    list += fmt::format("{} (PID: {})", quote(window.title), window.pid);
  }
  return list;
}

void logTimeout(const StepRun& run, int64_t pid, const WindowRules& rules) {
  std::string windows = visibleWindowList(run.platform.desktop);
  if (pid <= 0)
    run.log.logf(
        "Async Hook: Timeout reached. No window matching TitleMatch {} found. Current visible "
        "windows: {}",
        quote(rules.TitleMatch), windows);
  else
    run.log.logf(
        "Async Hook: Timeout reached. No window matching PID {} / TitleMatch {} found. Current "
        "visible windows: {}",
        pid, quote(rules.TitleMatch), windows);
}

// The process a step launched, as the desktop names it; 0 when the search goes by title alone.
os::ProcessId launchedProcess(int64_t pid) {
  return pid > 0 ? static_cast<os::ProcessId>(pid) : 0;
}

// The window, or 0 when the search ended without one (timed out or cancelled, both logged).
os::WindowHandle awaitWindow(const StepRun& run, const Cancellation& cancellation, int64_t pid,
                             const WindowRules& rules) {
  auto& clock = run.platform.clock;
  const auto deadline = clock.now() + searchLimit;
  const os::ProcessId owner = launchedProcess(pid);
  for (;;) {
    if (cancellation.done()) {
      run.log.logf("Async Hook: Polling cancelled: {}", cancellation.err());
      return 0;
    }
    if (clock.now() > deadline) {
      logTimeout(run, pid, rules);
      return 0;
    }
    // Read before the search, so a window that appears during it ends the wait at once.
    uint64_t seen = run.platform.desktop.windowChanges();
    if (auto window = os::findWindowHandle(run.platform.desktop, owner, rules.TitleMatch))
      return window;
    // The desktop's notice of a new or renamed window ends the pause early.
    run.platform.desktop.waitForWindowChange(clock, seen, searchPause);
  }
}

// So that teardown ends the program whose window was placed, whoever started it; never a
// process whose end would take other programs' windows with it.
void fileOwner(const StepRun& run, os::WindowHandle window, os::ProcessId owner) {
  if (owner == 0) return;
  if (run.platform.desktop.hostsOtherWindows(owner)) {
    run.log.logf(
        "Async Hook: HWND {} belongs to PID {}, which hosts other programs' windows too; placing "
        "it without filing the process for teardown",
        window, owner);
    return;
  }
  if (auto handle = run.platform.processes.open(owner))
    run.fileProcess(std::shared_ptr<os::ProcessHandle>(std::move(*handle)));
}

int64_t requestedMonitor(const WindowRules& rules) {
  return rules.Monitor <= 0 ? 1 : rules.Monitor;
}

// The monitor with the requested number, else the primary one (numbered first).
const os::Monitor& monitorOrPrimary(const std::vector<os::Monitor>& monitors, int64_t number) {
  for (const auto& m : monitors)
    if (m.Index == number) return m;
  return monitors.front();
}

// Where a rule puts its window, with the log lines that say how that was decided. Worked out
// once per window, so the placement told in advance, the first placement and the hold agree;
// the lines wait until the window is found.
struct RuleTarget {
  CornerAndSize outer;
  std::vector<std::string> notes;
};

// Which monitor the window goes to: the one asked for, or the primary one in its stead.
std::string monitorNote(const os::Monitor& m, int64_t requested) {
  if (m.Index == requested)
    return fmt::format("Async Hook: Target Monitor {} found (Resolution: {}x{}, Offset: {},{})",
                       m.Index, m.Width, m.Height, m.X, m.Y);
  return fmt::format("Async Hook: Monitor {} not found. Falling back to Monitor {} (Offset: {},{})",
                     requested, m.Index, m.X, m.Y);
}

// The rectangle used and the one the rule asked for, both in screen coordinates.
std::string fitNote(const os::Monitor& m, const WindowRules& rules, const CornerAndSize& fitted) {
  return fmt::format(
      "Async Hook: Window rule reaches past Monitor {} ({}x{} at {},{}); placing the window at "
      "{},{} with size {}x{} instead of {},{} with size {}x{}",
      m.Index, m.Width, m.Height, m.X, m.Y, fitted.x, fitted.y, fitted.width, fitted.height,
      int64_t{m.X} + rules.X, int64_t{m.Y} + rules.Y, rules.Width, rules.Height);
}

// The requested monitor, falling back to the primary monitor for an unknown number and to the
// screen's coordinates when there is no monitor list; the rectangle fitted onto the monitor.
RuleTarget ruleTarget(os::Desktop& desktop, const WindowRules& rules) {
  CornerAndSize requested{rules.X, rules.Y, rules.Width, rules.Height};
  auto monitors = os::GetMonitors(desktop);
  if (!monitors || monitors->empty())
    return {requested,
            {fmt::format("Warning: Failed to query monitor layout: {}. Using absolute coordinates "
                         "directly.",
                         monitors ? std::string("<nil>") : monitors.error().message())}};
  int64_t number = requestedMonitor(rules);
  const os::Monitor& m = monitorOrPrimary(*monitors, number);
  WindowFit fit = fitOntoMonitor({m.X, m.Y, m.Width, m.Height}, requested);
  RuleTarget target{fit.outer, {monitorNote(m, number)}};
  if (fit.changed) target.notes.push_back(fitNote(m, rules, fit.outer));
  return target;
}

// The placement told in advance: the target, worked out before the search only for a desktop
// that can use it, and what the desktop did with it.
struct AdvanceNotice {
  std::optional<RuleTarget> target;
  os::AdvancePlacement outcome = os::AdvancePlacement::unsupported;
};

// Tells the desktop where the awaited window belongs before the search begins.
AdvanceNotice tellPlacementInAdvance(const StepRun& run, os::ProcessId owner,
                                     const WindowRules& rules) {
  auto& desktop = run.platform.desktop;
  if (!desktop.placesInAdvance()) return {};
  RuleTarget target = ruleTarget(desktop, rules);
  auto outcome = desktop.placeInAdvance({owner, rules.TitleMatch}, rectOf(target.outer));
  return {std::move(target), outcome};
}

// Sizes compared in 64 bits: a rectangle at the edge of the coordinates must not overflow.
bool isAt(const os::Rect& r, const Placement& p) {
  return r.Left == p.outer.x && r.Top == p.outer.y &&
         std::abs(int64_t{r.width()} - p.outer.width) <= sizeSlack &&
         std::abs(int64_t{r.height()} - p.outer.height) <= sizeSlack;
}

// The first placement; a window the desktop has already put in place (told in advance) is left
// as it stands.
Result<void> placeUnlessArranged(os::Desktop& desktop, os::AdvancePlacement advance,
                                 const Placement& p) {
  if (advance == os::AdvancePlacement::arranged) {
    auto rect = desktop.outerRectangle(p.window);
    if (rect && isAt(*rect, p)) return {};
  }
  return place(desktop, p);
}

// Keeps one placed window where it was put for a while after the placement.
class PlacementHold {
 public:
  PlacementHold(const StepRun& run, const Placement& p)
      : run_(run), p_(p), start_(run.platform.clock.now()) {}

  // Windows that settle late (restoring from maximised, programs that move their own window once
  // shown) would undo the first placement: it is repeated 300 ms and 1000 ms after it, and a
  // move away seen in between or until the hold ends is put back at once, a bounded number of
  // times.
  void run() {
    auto& clock = run_.platform.clock;
    for (;;) {
      if (run_.lifetime->done()) return;
      auto now = clock.now();
      if (replacements_ < 2 && now >= nextReplacement()) {
        replace();
        continue;
      }
      auto until = replacements_ < 2 ? nextReplacement() : start_ + holdTime;
      if (now >= until) return;
      uint64_t seen = run_.platform.desktop.windowChanges();
      checkStillInPlace();
      run_.platform.desktop.waitForWindowChange(clock, seen, until - now);
    }
  }

 private:
  Clock::time_point nextReplacement() const {
    return start_ + (replacements_ == 0 ? firstReplacement : firstReplacement + secondReplacement);
  }

  void replace() {
    ++replacements_;
    if (!place(run_.platform.desktop, p_)) return;
    run_.log.logf("Async Hook: Re-applied snap ({}ms check) for HWND {}",
                  replacements_ == 1 ? 300 : 1000, p_.window);
  }

  // Only a window seen in place and then elsewhere has moved away: right after a placement the
  // window manager may not have applied it yet.
  void checkStillInPlace() {
    auto rect = run_.platform.desktop.outerRectangle(p_.window);
    if (!rect) return;
    if (isAt(*rect, p_)) {
      seenInPlace_ = true;
      return;
    }
    if (!seenInPlace_ || putBacks_ >= maxPutBacks) return;
    ++putBacks_;
    seenInPlace_ = false;
    if (place(run_.platform.desktop, p_))
      run_.log.logf("Async Hook: Put back HWND {} that moved itself to ({}, {})", p_.window,
                    rect->Left, rect->Top);
  }

  const StepRun& run_;
  Placement p_;
  Clock::time_point start_;
  int replacements_ = 0;
  int putBacks_ = 0;
  bool seenInPlace_ = false;
};

}  // namespace

void pollAndAlignWindow(const StepRun& run, const Cancellation& cancellation, int64_t pid,
                        const WindowRules& rules) {
  if (pid <= 0)
    run.log.logf("Async Hook: Polling for window by TitleMatch: {}", quote(rules.TitleMatch));
  else
    run.log.logf("Async Hook: Polling for window of PID {} (TitleMatch: {})", pid,
                 quote(rules.TitleMatch));

  AdvanceNotice advance = tellPlacementInAdvance(run, launchedProcess(pid), rules);
  os::WindowHandle window = awaitWindow(run, cancellation, pid, rules);
  if (!window) return;

  auto& desktop = run.platform.desktop;
  os::ProcessId owner = desktop.windowOwner(window);
  if (pid <= 0)
    run.log.logf(
        "Async Hook: Target HWND {} found (Resolved PID: {}). Applying styles and positions.",
        window, owner);
  else
    run.log.logf("Async Hook: Target HWND {} found for PID {}. Applying styles and positions.",
                 window, pid);

  fileOwner(run, window, owner);
  desktop.restore(window);
  RuleTarget target = advance.target ? *std::move(advance.target) : ruleTarget(desktop, rules);
  for (const auto& note : target.notes) run.log.log(note);
  Placement p{window, target.outer};

  if (auto placed = placeUnlessArranged(desktop, advance.outcome, p); !placed)
    run.log.logf("Async Hook Error: SetWindowPos failed for HWND {}: {}", window, placed.error());
  else
    run.log.logf("Async Hook Success: Initial snap for HWND {} (X: {}, Y: {}, W: {}, H: {})",
                 window, p.outer.x, p.outer.y, p.outer.width, p.outer.height);

  arrangeWindow(run, window, rules);
  if (keepsNormalState(rules)) run.startTask([run, p] { PlacementHold(run, p).run(); });
}

void startWindowAlignment(const StepRun& run, int64_t pid, const WindowRules& rules) {
  // The manager's lifetime is the only thing that ends the search early: activation never
  // cancels it, and destroying the manager waits for every task.
  run.startTask([run, pid, rules] { pollAndAlignWindow(run, *run.lifetime, pid, rules); });
}

}  // namespace vh
