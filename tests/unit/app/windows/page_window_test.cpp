#include "app/windows/page_window.h"

#include <gtest/gtest.h>

#include "app/windows/file_dialogs.h"

namespace vh::windows {
namespace {

using namespace std::string_literals;

TEST(PageWindow, EdgeOpensAnAppWindowWithItsOwnProfileAndTheGeometry) {
  auto arguments = edgeArguments("http://127.0.0.1:4711/?token=ab12",
                                 L"C:\\Users\\Ann\\AppData\\Local\\Vornhall\\PageWindow",
                                 {.x = -1280, .y = 40, .width = 1200, .height = 800});
  EXPECT_EQ(arguments, (std::vector<std::string>{
                           "--app=http://127.0.0.1:4711/?token=ab12",
                           "--user-data-dir=C:\\Users\\Ann\\AppData\\Local\\Vornhall\\PageWindow",
                           "--window-size=1200,800",
                           "--window-position=-1280,40",
                           "--no-first-run",
                           "--no-default-browser-check",
                       }));
}

TEST(PageWindow, GeometrySetBeforeTheWindowOpensIsTheOneItOpensWith) {
  std::vector<WindowGeometry> opened;
  PageWindow window("http://127.0.0.1:1/?token=t",
                    [&](const std::string&, const WindowGeometry& geometry) {
                      opened.push_back(geometry);
                      return std::optional<DWORD>();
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
  WindowGeometry kept = window.geometry();
  EXPECT_EQ(kept.width, 1200);
  EXPECT_EQ(kept.x, 30);
}

TEST(FileDialogs, FiltersBecomePairsEndedByAnEmptyText) {
  EXPECT_EQ(filterBlock({}), L"");
  EXPECT_EQ(filterBlock({{"Zip Files (*.zip)", "*.zip"}, {"All", "*.*"}}),
            L"Zip Files (*.zip)\0*.zip\0All\0*.*\0\0"s);
}

}  // namespace
}  // namespace vh::windows
