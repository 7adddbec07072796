/*
 * Checks the readers that turn JSON reports from KWin scripts into window listings, monitors and
 * placements. Each test builds a report as nlohmann::json, passes it to readWindowListing,
 * readMonitors or readPlacement, and then checks either the parsed value or that an error came
 * back. Well-formed reports must keep their order and their fields. Malformed ones must fail with
 * a message naming KWin rather than yield a window.
 */
#include "os/linux/kwin/kwin_reports.h"

#include <gtest/gtest.h>

namespace vh::os::kwin {
namespace {

// Builds a complete, valid window and overlays the given fields on it, so each case changes only
// what it tests; update replaces existing keys, e.g. window({{"x", 1.5}}) keeps every field but
// sets x to 1.5.
nlohmann::json window(nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json w = {{"id", "{1}"}, {"pid", 10},   {"title", "t"}, {"x", 5},
                      {"y", 6},      {"width", 70}, {"height", 80}};
  w.update(fields);
  return w;
}

TEST(KWinReports, AListingKeepsTheOrderAndReadsEachWindowsState) {
  // The five windows cover the plain case and then each state flag in turn (minimised,
  // otherDesktop, hidden, shell), the last also with pid 0.
  auto listing = readWindowListing(
      {{"windows",
        {window(), window({{"id", "{2}"}, {"minimised", true}}),
         window({{"id", "{3}"}, {"otherDesktop", true}}), window({{"id", "{4}"}, {"hidden", true}}),
         window({{"id", "{5}"}, {"shell", true}, {"pid", 0}})}},
       {"active", "{2}"}});
  ASSERT_TRUE(listing) << listing.error().message();
  ASSERT_EQ(listing->windows.size(), 5u);
  EXPECT_EQ(listing->active, "{2}");
  const auto& w = listing->windows;
  EXPECT_EQ(w[0].id, "{1}");
  EXPECT_EQ(w[0].window.pid, 10u);
  EXPECT_EQ(w[0].window.title, "t");
  EXPECT_EQ(w[0].window.outer, Rect::atCorner(5, 6, 70, 80));
  EXPECT_EQ(w[0].window.state, WindowState::shown);
  EXPECT_EQ(w[1].window.state, WindowState::minimised);
  EXPECT_EQ(w[2].window.state, WindowState::onOtherDesktop);
  EXPECT_EQ(w[3].window.state, WindowState::hiddenBySystem);
  // A hidden window reads as hiddenBySystem in its state and also sets the entry's own hidden
  // flag.
  EXPECT_TRUE(w[3].hidden);
  EXPECT_TRUE(w[4].window.shell);
  EXPECT_EQ(w[4].window.pid, 0u);
}

// What a script might send when KWin changed or the bus carried something else: every one is
// an error, never a window at a guessed place.
TEST(KWinReports, ReportsOfTheWrongShapeAreErrors) {
  const std::vector<std::pair<const char*, nlohmann::json>> cases = {
      {"no list", nlohmann::json::object()},
      {"list of the wrong type", {{"windows", "none"}}},
      {"window not an object", {{"windows", {42}}}},
      {"window without id", {{"windows", {window({{"id", ""}})}}}},
      {"fractional x", {{"windows", {window({{"x", 1.5}})}}}},
      {"x as text", {{"windows", {window({{"x", "1"}})}}}},
      {"x beyond 32 bits", {{"windows", {window({{"x", 5000000000LL}})}}}},
      {"negative width", {{"windows", {window({{"width", -1}})}}}},
      {"missing height", {{"windows", {[] {
                             // The lambda runs at once and gives a window without height, since
                             // update can add or replace keys but cannot remove one.
                             auto w = window();
                             w.erase("height");
                             return w;
                           }()}}}},
  };
  for (const auto& [name, report] : cases) {
    SCOPED_TRACE(name);
    auto listing = readWindowListing(report);
    ASSERT_FALSE(listing);
    // Only the presence of KWin somewhere in the message is checked, not a fixed text.
    EXPECT_NE(listing.error().message().find("KWin"), std::string::npos);
  }
}

TEST(KWinReports, TheFirstOutputIsThePrimary) {
  auto monitors = readMonitors({{"monitors",
                                 {{{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 800}},
                                  {{"x", 1280}, {"y", 0}, {"width", 1920}, {"height", 1080}}}}});
  ASSERT_TRUE(monitors) << monitors.error().message();
  // The first monitor in the array is marked primary (last field true) and the second is not,
  // whatever their positions or sizes.
  EXPECT_EQ(*monitors,
            (std::vector<RawMonitor>{{0, 0, 1280, 800, true}, {1280, 0, 1920, 1080, false}}));
  // A monitor with x alone and no y or size makes the whole read fail.
  EXPECT_FALSE(readMonitors({{"monitors", {{{"x", 0}}}}}));
}

TEST(KWinReports, APlacementIsTheFrameKWinHoldsOrWhatItAnswered) {
  auto placed = readPlacement(
      {{"placed", true}, {"frame", {{"x", 1}, {"y", 2}, {"width", 3}, {"height", 4}}}});
  ASSERT_TRUE(placed);
  EXPECT_EQ(*placed, Rect::atCorner(1, 2, 3, 4));

  // A refusal's text is passed through after the fixed prefix "KWin answered: ".
  auto refused = readPlacement({{"refused", "the window is full screen"}});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "KWin answered: the window is full screen");
  // placed set to false with no frame and no refusal is still an error.
  EXPECT_FALSE(readPlacement({{"placed", false}}));
}

}  // namespace
}  // namespace vh::os::kwin
