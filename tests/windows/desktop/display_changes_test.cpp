// WM_DISPLAYCHANGE, as the system broadcasts it to top-level windows, reaching the desktop's
// monitor notices.

#include <gtest/gtest.h>

#include <atomic>

#include "os/windows/desktop.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

using namespace windowstest;

// Sends the notice to every top-level window and returns once each has handled it.
void broadcastDisplayChange() {
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutW(
      HWND_BROADCAST, WM_DISPLAYCHANGE, 32,
      MAKELPARAM(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)),
      SMTO_ABORTIFHUNG, 5000, &answer);
}

TEST(WindowsDisplayChanges, ABroadcastDisplayChangeReachesTheNoticesUntilTheyEnd) {
  WindowsDesktop desktop;
  std::atomic<int> notices = 0;
  desktop.notifyMonitorChanges([&] { ++notices; });
  broadcastDisplayChange();
  EXPECT_TRUE(waitUntil([&] { return notices.load() > 0; }));

  // A replacement takes over; once the notices end nothing more arrives.
  std::atomic<int> replaced = 0;
  desktop.notifyMonitorChanges([&] { ++replaced; });
  const int before = notices.load();
  broadcastDisplayChange();
  EXPECT_TRUE(waitUntil([&] { return replaced.load() > 0; }));
  desktop.notifyMonitorChanges(nullptr);
  const int afterReplacement = replaced.load();
  broadcastDisplayChange();
  EXPECT_EQ(notices.load(), before);
  EXPECT_EQ(replaced.load(), afterReplacement);
}

}  // namespace
}  // namespace vh::os
