/*
 * Applies a window rule's requests beyond its rectangle through the desktop and logs each outcome
 * as a single line. The two predicates tell callers whether there is anything to arrange and
 * whether the normal state is kept.
 */
#include "engine/window_arrangement.h"

#include <string>

namespace vh {
namespace {

// `done` is a past-participle phrase so both lines read as sentences. For example, "minimised"
// gives "could not be minimised: reason".
void report(const StepRun& run, os::WindowHandle window, const Result<void>& outcome,
            const std::string& done) {
  if (outcome)
    run.log.logf("Async Hook: HWND {} {}", window, done);
  else
    run.log.logf("Async Hook Error: HWND {} could not be {}: {}", window, done, outcome.error());
}

}  // namespace

bool asksArrangement(const WindowRules& rules) {
  // Any State other than empty or Normal makes this true.
  return rules.VirtualDesktop > 0 || rules.AllDesktops || rules.AlwaysOnTop ||
         !keepsNormalState(rules);
}

bool keepsNormalState(const WindowRules& rules) {
  return rules.State.empty() || rules.State == window_states::Normal;
}

void arrangeWindow(const StepRun& run, os::WindowHandle window, const WindowRules& rules) {
  auto& desktop = run.platform.desktop;
  // Each request is independent: a failed one is logged, and the later ones still run. A
  // VirtualDesktop of 0 or below asks for no move.
  if (rules.VirtualDesktop > 0)
    report(run, window, desktop.moveToVirtualDesktop(window, rules.VirtualDesktop),
           fmt::format("put on virtual desktop {}", rules.VirtualDesktop));
  if (rules.AllDesktops)
    report(run, window, desktop.showOnAllDesktops(window), "shown on every virtual desktop");
  if (rules.AlwaysOnTop) report(run, window, desktop.keepAbove(window), "kept on top");
  // Any State other than Minimised or Maximised asks nothing here.
  if (rules.State == window_states::Minimised)
    report(run, window, desktop.minimise(window), "minimised");
  else if (rules.State == window_states::Maximised)
    report(run, window, desktop.maximise(window), "maximised");
}

}  // namespace vh
