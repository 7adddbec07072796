/*
 * Checks how sway's JSON replies become program data. Windows are read from the layout tree with
 * their workspace and state, and active outputs become monitors. The outcome of a command list and
 * the focused workspace's number are read too. Each reader returns its values or an error whose
 * message begins with sway.
 */
#include "os/linux/sway/layout_tree.h"

#include <gtest/gtest.h>

namespace vh::os::sway {
namespace {

// A tree as sway 1.7 gives it, cut to what matters: two outputs, the scratchpad, a workspace
// out of view, floating and tiled windows, an XWayland window (class instead of app id), and a
// focus order that differs from the listing order.
constexpr std::string_view tree = R"({
  "id": 1, "type": "root", "name": "root", "focus": [5, 3],
  "nodes": [
    {"id": 2147483647, "type": "output", "name": "__i3", "focus": [2147483646], "nodes": [
      {"id": 2147483646, "type": "workspace", "name": "__i3_scratch", "num": -1, "nodes": [],
       "floating_nodes": [
         {"id": 30, "type": "floating_con", "name": "hidden", "pid": 300, "app_id": "notes",
          "rect": {"x": 10, "y": 10, "width": 300, "height": 200}}]}]},
    {"id": 3, "type": "output", "name": "HEADLESS-1", "current_workspace": "1", "focus": [4, 6],
     "nodes": [
      {"id": 4, "type": "workspace", "name": "1", "num": 1, "focus": [11, 10, 12],
       "nodes": [
         {"id": 10, "type": "con", "name": "tiled \"one\"]; kill", "pid": 100, "app_id": "foot",
          "rect": {"x": 0, "y": 0, "width": 960, "height": 1080}, "fullscreen_mode": 0},
         {"id": 11, "type": "con", "name": "tiled two", "pid": 101, "app_id": null,
          "window_properties": {"class": "XTerm"}, "focused": true,
          "rect": {"x": 960, "y": 0, "width": 960, "height": 1080}, "fullscreen_mode": 1}],
       "floating_nodes": [
         {"id": 12, "type": "floating_con", "name": "floating", "pid": 102, "app_id": "gtk",
          "rect": {"x": 100, "y": 50, "width": 800, "height": 500}}]},
      {"id": 6, "type": "workspace", "name": "2: web", "num": 2, "focus": [], "nodes": [
         {"id": 20, "type": "con", "name": "elsewhere", "pid": 200, "app_id": "web",
          "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}}]}]},
    {"id": 5, "type": "output", "name": "HEADLESS-2", "current_workspace": "8", "focus": [7],
     "nodes": [
      {"id": 7, "type": "workspace", "name": "8", "num": 8, "focus": [], "nodes": [
         {"id": 13, "type": "con", "name": null, "pid": 103, "app_id": "term",
          "rect": {"x": 1920, "y": 0, "width": 1280, "height": 1024},
          "nodes": []}]}]}
  ]})";

TEST(LayoutTree, WindowsReadFrontToBackWithTheirWorkspaceAndState) {
  // The root's focus list [5, 3] puts HEADLESS-2 and its con 13 ahead of HEADLESS-1. There,
  // workspace 4's focus list [11, 10, 12] yields floating 12, then tiled 11 and 10, and workspace
  // 6 adds 20. The scratchpad output, absent from [5, 3], brings 30 last.
  auto windows = readWindows(tree);
  ASSERT_TRUE(windows) << windows.error().message();
  std::vector<int64_t> order;
  for (const auto& w : *windows) order.push_back(w.conId);
  // The focused output first; on a workspace floating windows before tiled ones, each group in
  // focus order; the scratchpad's output last as the root's focus list leaves it out.
  EXPECT_EQ(order, (std::vector<int64_t>{13, 12, 11, 10, 20, 30}));

  // Finds a window by container id. An id that is absent yields a default SwayWindow, so a missing
  // window fails the field checks below rather than the lookup.
  auto byId = [&](int64_t id) {
    for (const auto& w : *windows)
      if (w.conId == id) return w;
    return SwayWindow{};
  };
  SwayWindow floating = byId(12);
  EXPECT_TRUE(floating.floating);
  // Workspace 4 is named "1", HEADLESS-1's current_workspace, so its windows are visible.
  // Workspace 6, named "2: web", is not current.
  EXPECT_TRUE(floating.onVisibleWorkspace);
  EXPECT_EQ(floating.rect, Rect::atCorner(100, 50, 800, 500));
  EXPECT_EQ(floating.pid, 102u);
  EXPECT_EQ(floating.workspaceNumber, 1);
  SwayWindow xterm = byId(11);
  // With app_id null the X11 class fills the app id, and fullscreen_mode 1 reads as fullscreen.
  EXPECT_EQ(xterm.appId, "XTerm");
  EXPECT_TRUE(xterm.focused);
  EXPECT_TRUE(xterm.fullscreen);
  EXPECT_FALSE(xterm.floating);
  // A title holding quotes, a bracket and a semicolon is kept byte for byte.
  EXPECT_EQ(byId(10).title, "tiled \"one\"]; kill");
  EXPECT_FALSE(byId(20).onVisibleWorkspace);
  EXPECT_EQ(byId(20).workspace, "2: web");
  EXPECT_TRUE(byId(30).inScratchpad);
  EXPECT_FALSE(byId(30).onVisibleWorkspace);
  // A null name reads as an empty title.
  EXPECT_EQ(byId(13).title, "");
}

TEST(LayoutTree, OutputsAreTheActiveOnesInLayoutCoordinates) {
  // The inactive output is dropped and the others keep their rect as given, negative y included.
  // The scale 2.0 leaves the 960 × 540 rect as it is, and no output is marked primary.
  auto monitors = readOutputs(R"([
    {"name": "HEADLESS-1", "active": true, "scale": 2.0,
     "rect": {"x": 0, "y": 0, "width": 960, "height": 540}},
    {"name": "HEADLESS-2", "active": false, "rect": {"x": 0, "y": 0, "width": 0, "height": 0}},
    {"name": "HEADLESS-3", "active": true, "rect": {"x": 960, "y": -100, "width": 1280, "height": 1024}}
  ])");
  ASSERT_TRUE(monitors);
  EXPECT_EQ(*monitors,
            (std::vector<RawMonitor>{{0, 0, 960, 540, false}, {960, -100, 1280, 1024, false}}));
}

TEST(LayoutTree, RepliesThatAreNotSwaysShapeFailNamingSway) {
  // Five thousand opening brackets nest far deeper than any real tree, and the reader refuses them
  // like the other malformed replies.
  std::string deep(5000, '[');
  for (std::string_view reply :
       {std::string_view("not json"), std::string_view("[]"),
        std::string_view(R"({"type":"output"})"), std::string_view(deep)}) {
    auto windows = readWindows(reply);
    ASSERT_FALSE(windows) << reply;
    EXPECT_TRUE(windows.error().message().starts_with("sway")) << windows.error().message();
  }
  // readOutputs wants an array of outputs and readFocusedWorkspaceNumber a list of workspaces, so
  // an object fails both.
  EXPECT_FALSE(readOutputs(R"({"rect": {}})"));
  EXPECT_FALSE(readFocusedWorkspaceNumber("{}"));
}

TEST(LayoutTree, ACommandOutcomeIsTheFirstRefusalInSwaysWords) {
  // Sway answers a command list with one result per command, and all successes make the whole a
  // success.
  EXPECT_TRUE(readCommandOutcome(R"([{"success":true},{"success":true}])"));
  auto refused = readCommandOutcome(
      R"([{"success":true},{"success":false,"parse_error":false,"error":"Cannot move fullscreen window"}])");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "sway refused the command: Cannot move fullscreen window");
  auto unexplained = readCommandOutcome(R"([{"success":false}])");
  ASSERT_FALSE(unexplained);
  EXPECT_EQ(unexplained.error().message(), "sway refused the command: no reason given");
  // A bare object in place of the array of results is refused.
  EXPECT_FALSE(readCommandOutcome(R"({"success":true})"));
}

TEST(LayoutTree, TheFocusedWorkspaceNumberIsReadWhenItHasOne) {
  // The entry marked focused is chosen, not the first entry, and its num 4 is read even though its
  // name also carries text.
  auto numbered = readFocusedWorkspaceNumber(
      R"([{"num":1,"focused":false},{"num":4,"name":"4: mail","focused":true}])");
  ASSERT_TRUE(numbered);
  EXPECT_EQ(*numbered, 4);
  // num −1 marks a workspace without a number: the read succeeds with no number rather than
  // failing.
  auto named = readFocusedWorkspaceNumber(R"([{"num":-1,"name":"mail","focused":true}])");
  ASSERT_TRUE(named);
  EXPECT_EQ(*named, std::nullopt);
}

}  // namespace
}  // namespace vh::os::sway
