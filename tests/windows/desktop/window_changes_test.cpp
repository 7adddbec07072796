// The system's notices that end a wait for a window: a window that appears, a new title, a move;
// and the hooks set only while somebody asks.

#include <gtest/gtest.h>

#include <future>

#include "base/clock.h"
#include "os/windows/desktop.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

// The count once the desktop has been still for a moment.
uint64_t settled(WindowsDesktop& desktop, Clock& clock) {
  uint64_t since = desktop.windowChanges();
  while (desktop.waitForWindowChange(clock, since, 300ms)) since = desktop.windowChanges();
  return since;
}

TEST(WindowsWindowChanges, ANewWindowATitleAndAMoveEachEndAWaitAndAStillDesktopDoesNot) {
  WindowsDesktop desktop;
  SystemClock clock;
  uint64_t since = settled(desktop, clock);
  EXPECT_FALSE(desktop.waitForWindowChange(clock, since, 300ms));

  TestWindow w({.title = "first title"});
  ASSERT_NE(w.window(), 0u);
  EXPECT_TRUE(desktop.waitForWindowChange(clock, since, 10s));

  HWND hwnd = win::toHwnd(w.window());
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"title", [&] { ::SetWindowTextW(hwnd, L"second title"); }},
      {"move", [&] { ::SetWindowPos(hwnd, nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
  };
  // Wine reports no new titles and no moves to the hooks (only windows made), so there the
  // waits end at their pace.
  if (underWine()) return;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    since = settled(desktop, clock);
    change();
    EXPECT_TRUE(desktop.waitForWindowChange(clock, since, 10s));
  }
}

TEST(WindowsWindowChanges, TheHooksAreSetOnlyWhileSomebodyAsks) {
  auto hook = win::WindowChangeHook::start(200ms);
  EXPECT_FALSE(hook->listening());
  uint64_t since = hook->changes();
  EXPECT_TRUE(hook->listening());
  // A waiter keeps them set however long it waits.
  auto until = std::chrono::steady_clock::now() + 600ms;
  while (std::chrono::steady_clock::now() < until)
    hook->waitForChange(hook->changes(), until - std::chrono::steady_clock::now());
  EXPECT_TRUE(hook->listening());
  EXPECT_TRUE(waitUntil([&] { return !hook->listening(); }, 5s));
  // And the next question sets them again, a window shown after it counts. The waiter keeps
  // them set while the window's program starts, which may take longer than the quiet spell.
  since = hook->changes();
  EXPECT_TRUE(hook->listening());
  auto changed = std::async(std::launch::async, [&] { return hook->waitForChange(since, 10s); });
  TestWindow w({.title = "after a quiet spell"});
  ASSERT_NE(w.window(), 0u);
  EXPECT_TRUE(changed.get());
}

}  // namespace
}  // namespace vh::os
