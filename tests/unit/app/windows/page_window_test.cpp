/*
 * Tests the Windows page window's helpers and its opening behaviour without starting a real
 * browser. Covered are the browser launch arguments, conversions between physical and
 * device-independent pixels at a monitor's scale (96 dpi is 100 %), work-area offsets, centring,
 * matching the page's browser window by its title, the file-dialog filter block and gate, and the
 * taskbar relaunch command. Geometry is kept as a physical corner with a device-independent size,
 * so reopening at the same scale lands on the same screen rectangle.
 */
#include "app/windows/page_window.h"

#include <array>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "app/windows/file_dialogs.h"
#include "app/windows/taskbar_identity.h"

namespace vh::windows {
namespace {

using namespace std::string_literals;

TEST(PageWindow, EdgeOpensAnAppWindowWithItsOwnProfileAndTheGeometryInItsUnits) {
  // At 150 % the corner's physical pixels become two thirds as many device-independent ones;
  // the size is kept in device-independent pixels already.
  auto arguments = edgeArguments("http://127.0.0.1:4711/?token=ab12",
                                 L"C:\\Users\\Ann\\AppData\\Local\\Vornhall\\PageWindow",
                                 {.x = -1920, .y = 60, .width = 1200, .height = 800}, 144);
  // -1920 and 60 physical pixels times 96 / 144 give -1280 and 40; width and height pass through
  // unchanged.
  EXPECT_EQ(arguments, (std::vector<std::string>{
                           "--app=http://127.0.0.1:4711/?token=ab12",
                           "--user-data-dir=C:\\Users\\Ann\\AppData\\Local\\Vornhall\\PageWindow",
                           "--window-size=1200,800",
                           "--window-position=-1280,40",
                           "--no-first-run",
                           "--no-default-browser-check",
                       }));
}

TEST(PageWindowGeometry, EdgeGetsTheCornerAndSizeInDeviceIndependentPixelsAtEachScale) {
  struct Case {
    unsigned dpi;
    WindowGeometry geometry;
    EdgePlacement expected;
  } cases[] = {
      {96, {.x = 160, .y = 40, .width = 1600, .height = 1000}, {160, 40, 1600, 1000}},
      {120, {.x = 160, .y = 40, .width = 1600, .height = 1000}, {128, 32, 1600, 1000}},
      {144, {.x = 150, .y = 75, .width = 1200, .height = 800}, {100, 50, 1200, 800}},
      // A monitor left of and above the primary one.
      {144, {.x = -2880, .y = -300, .width = 1200, .height = 800}, {-1920, -200, 1200, 800}},
      {120, {.x = -1275, .y = 0, .width = 950, .height = 650}, {-1020, 0, 950, 650}},
  };
  // The corner is scaled by 96 / dpi and the size is left alone. At 120 dpi, 160 and 40 become 128
  // and 32, and -1275 becomes -1020.
  for (const auto& c : cases) EXPECT_EQ(edgePlacement(c.geometry, c.dpi), c.expected) << c.dpi;
}

TEST(PageWindowGeometry, AWindowIsKeptByItsPhysicalCornerAndItsDeviceIndependentSize) {
  struct Case {
    unsigned dpi;
    ScreenRect outer;
    int x, y, width, height;
  } cases[] = {
      {96, {160, 40, 1760, 1040}, 160, 40, 1600, 1000},
      {120, {200, 50, 2200, 1300}, 200, 50, 1600, 1000},
      {144, {-2700, 90, -300, 1590}, -2700, 90, 1600, 1000},
  };
  // The outer rectangle's corner is kept physical, and its extent becomes device-independent. At
  // 144 dpi, 2400 by 1500 physical pixels give 1600 by 1000.
  for (const auto& c : cases) {
    WindowGeometry kept = geometryOf(c.outer, c.dpi);
    EXPECT_EQ((std::array{kept.x, kept.y, kept.width, kept.height}),
              (std::array{c.x, c.y, c.width, c.height}))
        << c.dpi;
    // Opened again at the same scale, the window takes the same place and size on screen.
    EdgePlacement edge = edgePlacement(kept, c.dpi);
    // -2700 becomes -1800 on the way out and -2700 again on the way back, so the round trip is
    // exact for these values.
    EXPECT_EQ(toPhysical(edge.x, c.dpi), c.outer.left);
    EXPECT_EQ(toPhysical(edge.width, c.dpi), c.outer.right - c.outer.left);
  }
}

TEST(PageWindowGeometry, ANormalRectangleMovesByTheWorkAreasOffsetIntoScreenCoordinates) {
  struct Case {
    const char* layout;
    MonitorArea area;
    ScreenRect normal, screen;
  } cases[] = {
      {"taskbar at the bottom",
       {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
       {100, 100, 900, 700},
       {100, 100, 900, 700}},
      {"taskbar on the left",
       {{0, 0, 1920, 1080}, {48, 0, 1920, 1080}},
       {100, 100, 900, 700},
       {148, 100, 948, 700}},
      {"taskbar at the top",
       {{0, 0, 2560, 1440}, {0, 60, 2560, 1440}},
       {0, 0, 1200, 800},
       {0, 60, 1200, 860}},
      {"monitor left of the primary, taskbar on its left",
       {{-1920, -200, 0, 880}, {-1872, -200, 0, 880}, 144},
       {-1800, -100, -600, 700},
       {-1752, -100, -552, 700}},
  };
  // The shift is the work area's left and top minus the monitor's. In the last case that is 48 and
  // 0, so -1800 becomes -1752; the monitor's dpi does not enter into it.
  for (const auto& c : cases)
    EXPECT_EQ(screenFromWorkspace(c.normal, c.area), c.screen) << c.layout;
}

TEST(PageWindowGeometry, TheFirstWindowIsCentredOnTheWorkAreaAtItsScale) {
  MonitorArea leftTaskbar{{0, 0, 1920, 1080}, {48, 0, 1920, 1080}, 144};
  // x is 48 + (1872 - 1800) / 2 = 84 and y is (1080 - 900) / 2 = 90. The corner comes back
  // physical and the size device-independent.
  WindowGeometry centred = centredOn(leftTaskbar, 1200, 600);
  // 1800 x 900 physical pixels in a work area of 1872 x 1080 starting at 48.
  EXPECT_EQ((std::array{centred.x, centred.y, centred.width, centred.height}),
            (std::array{84, 90, 1200, 600}));
}

TEST(PageWindow, GeometrySetBeforeTheWindowOpensIsTheOneItOpensWith) {
  std::vector<WindowGeometry> opened;
  PageWindow window("http://127.0.0.1:1/?token=t",
                    [&](const std::string&, const WindowGeometry& geometry) {
                      opened.push_back(geometry);
                      // An empty handle means there is no browser process for the window to
                      // follow.
                      return os::win::OwnedHandle();
                    });
  window.setSize(1200, 700);
  window.setPosition(30, 40);
  window.show();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].x, 30);
  EXPECT_EQ(opened[0].y, 40);
  EXPECT_EQ(opened[0].width, 1200);
  EXPECT_EQ(opened[0].height, 700);
  // Nothing to follow (no Edge window): every show opens the page again.
  window.show();
  EXPECT_EQ(opened.size(), 2u);
  // The geometry reported afterwards is the one that was set, since no window moved it.
  WindowGeometry kept = window.geometry();
  EXPECT_EQ(kept.width, 1200);
  EXPECT_EQ(kept.x, 30);
}

TEST(PageWindow, ABrowserWindowIsThePagesByItsTitleOrItsAddress) {
  const std::string address = "http://127.0.0.1:4711/?token=ab12";
  struct Case {
    std::wstring title;
    bool page;
  } cases[] = {
      {L"Vornhall", true},
      {L"127.0.0.1:4711/?token=ab12", true},
      {L"http://127.0.0.1:4711/", true},
      {L"Vornhall - Work", false},
      {L"127.0.0.1:47110/", false},
      {L"127.0.0.1:4712", false},
      {L"", false},
  };
  // Titles that are accepted are the bare product name, the address without its scheme, and the
  // address cut after the host's slash. A suffixed name, a longer or different port, and an empty
  // title are refused.
  for (const auto& c : cases)
    EXPECT_EQ(isPageTitle(c.title, address), c.page) << std::string(c.title.begin(), c.title.end());
}

TEST(FileDialogs, FiltersBecomePairsEndedByAnEmptyText) {
  EXPECT_EQ(filterBlock({}), L"");
  // Each filter is a name and a pattern, each ended by a NUL, and one more NUL closes the block.
  // The s suffix keeps the embedded NULs in the expected text.
  EXPECT_EQ(filterBlock({{"Zip Files (*.zip)", "*.zip"}, {"All", "*.*"}}),
            L"Zip Files (*.zip)\0*.zip\0All\0*.*\0\0"s);
}

TEST(FileDialogs, ADialogAskedForWhileOneIsOpenIsAnsweredAsCancelledAndTheOpenOneComesForward) {
  DialogGate gate;
  std::promise<void> opened, answered;
  std::shared_future<void> answer = answered.get_future().share();
  // The first dialog runs on another thread and stays open until `answered` is set.
  auto first = std::async(std::launch::async, [&] {
    return gate.run(
        [&] {
          opened.set_value();
          answer.wait();
          return std::string("C:\\Users\\Ann\\export.zip");
        },
        [] {});
  });
  // Waiting here makes sure the first dialog holds the gate before the second one asks.
  opened.get_future().wait();
  int broughtForward = 0;
  bool secondRan = false;
  EXPECT_EQ(gate.run(
                [&] {
                  secondRan = true;
                  return std::string("other");
                },
                [&] { ++broughtForward; }),
            "");
  EXPECT_FALSE(secondRan);
  EXPECT_EQ(broughtForward, 1);
  answered.set_value();
  // Once it is released, the first dialog's own answer comes back untouched by the refused second
  // one.
  EXPECT_EQ(first.get(), "C:\\Users\\Ann\\export.zip");
  // Once it closed, the next one opens.
  EXPECT_EQ(gate.run([] { return std::string("next"); }, [] {}), "next");
}

TEST(TaskbarIdentity, APinnedWindowRelaunchesTheQuotedExecutable) {
  // The quotes keep a path with spaces as a single argument, and the non-ASCII letter passes
  // through unchanged.
  EXPECT_EQ(relaunchCommand(L"C:\\Users\\Łukasz\\AppData\\Local\\Programs\\Vornhall\\vornhall.exe"),
            L"\"C:\\Users\\Łukasz\\AppData\\Local\\Programs\\Vornhall\\vornhall.exe\"");
}

}  // namespace
}  // namespace vh::windows
