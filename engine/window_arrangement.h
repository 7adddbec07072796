#pragma once
// What a window rule asks of a placed window beyond its rectangle: its virtual desktop, every
// desktop, kept on top, minimised or maximised. Each is asked of the desktop in that order, the
// state last so that a maximised or minimised window keeps the placed rectangle as the one it
// returns to; each outcome is one log line.

#include "engine/document/workspace.h"
#include "engine/steps/step_run.h"
#include "os/types.h"

namespace vh {

// Whether the rule asks anything beyond the rectangle.
bool asksArrangement(const WindowRules& rules);

// Whether the rule leaves the window in its normal state, where the placement is held against
// a program that moves its own window; a minimised or maximised window is not held.
bool keepsNormalState(const WindowRules& rules);

// Asks the desktop for each thing the rule names, logging what came of it.
void arrangeWindow(const StepRun& run, os::WindowHandle window, const WindowRules& rules);

}  // namespace vh
