#pragma once
// Window alignment: tells the desktop where the window a launch step brings up belongs (a
// desktop that can place a window before it is shown does so), waits for that window, files
// its owner under the workspace, restores it and places its outer rectangle on the requested
// monitor (the primary one when that is not attached), then places it twice more so it sticks
// and puts it back when it moves itself away in the first seconds. A rule's rectangle that
// reaches past its monitor is fitted onto it (engine/window_fit.h) once per window, and that
// one rectangle is told in advance, placed and held. What the rule asks beyond the rectangle
// (desktop, on top, minimised, maximised) follows the first placement (engine/window_arrangement.h).
// It uses the step's StepRun: the platform's desktop, processes and clock, the log, filing,
// tasks and the manager's lifetime.

#include <cstdint>

#include "base/cancellation.h"
#include "engine/document/workspace.h"
#include "engine/steps/step_run.h"

namespace vh {

// Runs the search and placement on the calling thread: the placement told to the desktop in
// advance (os::Desktop::placeInAdvance), then a search at once, then whenever the
// desktop notices a window change and at least every 200 ms, until the window appears, the
// cancellation ends or 15 s have passed. The re-placements and put-backs run as a task of the
// run afterwards for 3 s, ended early only by the run's lifetime.
void pollAndAlignWindow(const StepRun& run, const Cancellation& cancellation, int64_t pid,
                        const WindowRules& rules);

// Starts window alignment for a step with window rules as a task of the run: finds the window
// (by process id when pid > 0, else by title), files its owner under the run's workspace and
// places it. Returns at once.
void startWindowAlignment(const StepRun& run, int64_t pid, const WindowRules& rules);

}  // namespace vh
