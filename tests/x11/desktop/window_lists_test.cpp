// The window search under window managers that keep their lists differently from openbox,
// imitated by rewriting openbox's lists on the root: xfwm4 publishes the stacking order only
// after it has restacked windows and deletes it with the last window; some keep only the client
// list; a few publish neither and are read from WM_STATE inside their frames.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <vector>

#include "os/linux/x11/desktop.h"
#include "tests/x11/support/x_session.h"

namespace vh::os {
namespace {

using namespace x11test;

void setRootWindows(const char* property, const std::vector<Window>& windows) {
  Display* d = session().display();
  std::vector<long> ids(windows.begin(), windows.end());
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, property, False), XA_WINDOW, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()),
                  static_cast<int>(ids.size()));
  XSync(d, False);
}

std::vector<Window> rootWindows(const char* property) {
  Display* d = session().display();
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<Window> windows;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, property, False), 0, 1024, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && format == 32)
    windows.assign(reinterpret_cast<unsigned long*>(data),
                   reinterpret_cast<unsigned long*>(data) + count);
  if (data) XFree(data);
  return windows;
}

void deleteRootProperty(const char* property) {
  Display* d = session().display();
  XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, property, False));
  XSync(d, False);
}

struct ListHabit {
  const char* what;
  std::function<void(Window older, Window newer)> apply;
};

TEST(LinuxWindowSearch, FindsEveryManagedWindowWhateverListsTheWindowManagerKeeps) {
  const ListHabit habits[] = {
      {"no stacking order, as xfwm4 before its first restack",
       [](Window, Window) { deleteRootProperty("_NET_CLIENT_LIST_STACKING"); }},
      {"a stale stacking order that lacks the newest window",
       [](Window older, Window) { setRootWindows("_NET_CLIENT_LIST_STACKING", {older}); }},
      {"neither list: the clients carrying WM_STATE inside their frames",
       [](Window, Window) {
         deleteRootProperty("_NET_CLIENT_LIST_STACKING");
         deleteRootProperty("_NET_CLIENT_LIST");
       }},
  };
  for (const auto& habit : habits) {
    SCOPED_TRACE(habit.what);
    LinuxDesktop desktop;
    // One after the other: the client list is in mapping order.
    TestWindow older({.title = "older notes", .x = 100, .y = 100});
    ASSERT_NE(older.window(), 0u);
    TestWindow newer({.title = "newer notes", .x = 400, .y = 100});
    ASSERT_NE(newer.window(), 0u);
    // The newer in front, and openbox done restacking before its lists are rewritten here.
    xdotool({"windowactivate", "--sync", std::to_string(newer.window())});
    ASSERT_TRUE(waitUntil([&] {
      auto stacking = rootWindows("_NET_CLIENT_LIST_STACKING");
      return stacking.size() == 2 && stacking.back() == newer.window();
    }));
    // Listening before the lists change: the search must follow the change notices too.
    ASSERT_EQ(findWindowHandle(desktop, newer.pid(), ""), newer.window());

    habit.apply(older.window(), newer.window());
    EXPECT_EQ(findWindowHandle(desktop, newer.pid(), ""), newer.window());
    EXPECT_EQ(findWindowHandle(desktop, older.pid(), ""), older.window());
    EXPECT_EQ(findWindowHandle(desktop, 0, "notes"), newer.window()) << "the newest is in front";
    auto listed = desktop.listWindows(WindowListing::complete);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->size(), 2u);
  }
}

}  // namespace
}  // namespace vh::os
