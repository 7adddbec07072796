/*
 * Checks how GNOME Shell extension replies, given as GVariant text, are read into window listings
 * and monitor lists. It also checks how a hotkey becomes a Shell accelerator string and what the
 * start notice says when the extension is missing. parse builds each reply from text against the
 * type string the readers expect.
 */
#include "os/linux/gnome/shell_extension.h"

#include <gtest/gtest.h>

#include "os/linux/gnome/missing_extension.h"

namespace vh::os::gnome {
namespace {

// On a parse failure the test is marked failed, the GError is freed and an empty owner is
// returned. The caller's ASSERT_TRUE then stops the test.
OwnedVariant parse(const char* type, const char* text) {
  GError* error = nullptr;
  GVariant* value = g_variant_parse(G_VARIANT_TYPE(type), text, nullptr, nullptr, &error);
  if (!value) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return nullptr;
  }
  return OwnedVariant(g_variant_ref_sink(value));
}

// The listing keeps the Shell's order and reads each window's state from its flags and its
// workspace against the active one (-1: on every workspace).
TEST(ShellExtensionReplies, AListingKeepsTheOrderAndReadsEachWindowsState) {
  // The reply holds the active workspace (1), the focused handle (7) and the windows in Shell
  // order. Window 10 lies on workspace 0, not the active 1, so it is on another desktop. Window
  // 8's workspace is -1, so it is shown wherever it is. Window 9's first flag marks it minimised,
  // and window 11's last flag hides it even on the active workspace.
  auto reply = parse(windowListingType, R"((1, uint64 7, [
      (uint64 7, uint32 100, 'gedit', 'shown "; x', 10, 20, 300, 200, false, 1, 0, false, false),
      (uint64 8, uint32 0, '', '', 0, 0, 0, 0, false, -1, 0, true, false),
      (uint64 9, uint32 101, 'a', 'minimised', 5, 5, 50, 50, true, 0, 1, false, false),
      (uint64 10, uint32 102, 'b', 'elsewhere', 5, 5, 50, 50, false, 0, 1, false, false),
      (uint64 11, uint32 103, 'c', 'hidden', 5, 5, 50, 50, false, 1, 1, false, true)]))");
  ASSERT_TRUE(reply);
  auto listing = readWindowListing(reply.get());
  EXPECT_EQ(listing.activeWorkspace, 1);
  EXPECT_EQ(listing.focused, 7u);
  ASSERT_EQ(listing.windows.size(), 5u);
  const auto& first = listing.windows[0].window;
  EXPECT_EQ(first.handle, 7u);
  EXPECT_EQ(first.pid, 100u);
  // A quote and semicolon in the title come through unchanged.
  EXPECT_EQ(first.title, "shown \"; x");
  EXPECT_EQ(first.outer, Rect::atCorner(10, 20, 300, 200));
  EXPECT_EQ(first.state, WindowState::shown);
  // Window 8, with empty names and zero size, is still listed and carries its shell flag.
  EXPECT_TRUE(listing.windows[1].window.shell);
  EXPECT_EQ(listing.windows[1].window.state, WindowState::shown);
  EXPECT_EQ(listing.windows[2].window.state, WindowState::minimised);
  EXPECT_EQ(listing.windows[3].window.state, WindowState::onOtherDesktop);
  EXPECT_EQ(listing.windows[4].window.state, WindowState::hiddenBySystem);
}

// Each monitor gives x, y, width, height, primary and scale. Only the first five are compared, so
// the 2.0 scale leaves no trace in the result.
TEST(ShellExtensionReplies, MonitorsKeepTheShellsOrderAndItsPrimary) {
  auto reply = parse(monitorListingType,
                     "([(0, 0, 1920, 1080, false, 1.0), (1920, 0, 1280, 1024, true, 2.0)],)");
  ASSERT_TRUE(reply);
  EXPECT_EQ(readMonitors(reply.get()),
            (std::vector<RawMonitor>{{0, 0, 1920, 1080, false}, {1920, 0, 1280, 1024, true}}));
}

// Modifiers come first in angle brackets. Letters are lower-cased ("E" gives "e"), digits and
// function keys keep their names, and Space becomes "space". A key name with no keysym, such as
// "<Alt>" or "", gives an empty accelerator.
TEST(ShellExtensionReplies, AcceleratorsNameTheModifiersAndTheKeysym) {
  struct Case {
    Hotkey hotkey;
    std::string accelerator;
  };
  const Case cases[] = {
      {{HotkeyModifier::Super | HotkeyModifier::Alt, "E"}, "<Super><Alt>e"},
      {{HotkeyModifier::Control | HotkeyModifier::Shift, "4"}, "<Control><Shift>4"},
      {{HotkeyModifier::Alt, "F12"}, "<Alt>F12"},
      {{HotkeyModifier::Super, "Space"}, "<Super>space"},
      {{HotkeyModifier::Super, "<Alt>"}, ""},
      {{HotkeyModifier::Super, ""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hotkey.key);
    EXPECT_EQ(acceleratorFor(c.hotkey), c.accelerator);
  }
}

// The start line without the extension names what can be placed and every step to take.
TEST(MissingExtension, TheNoticeSaysWhatIsPlacedAndTheStepsToTake) {
  std::string withDisplay = missingExtensionNotice(":0");
  // rfind from position 0 only matches at the start, so this checks the notice begins with that
  // sentence.
  EXPECT_EQ(withDisplay.rfind("GNOME Shell runs without Vornhall's extension: only X11", 0), 0u)
      << withDisplay;
  for (const char* step :
       {"install or update the extension",
        "/usr/share/gnome-shell/extensions/vornhall@vornhall.example/",
        "gnome-extensions enable vornhall@vornhall.example", "log out and log in again"})
    EXPECT_NE(withDisplay.find(step), std::string::npos) << step;
  // With no display, no window can be placed.
  EXPECT_NE(missingExtensionNotice("").find("no window can be placed"), std::string::npos);
}

}  // namespace
}  // namespace vh::os::gnome
