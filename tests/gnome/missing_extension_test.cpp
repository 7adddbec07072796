// GNOME Shell without the program's extension, and the extension coming back: the extension is
// disabled through the Shell's own interface, as the user or a locked screen would, and enabled
// again by the X11 desktop the program falls back to, as the Settings pane's button asks it.
// Without it the start line gives the steps; a desktop that was connected fails clearly
// meanwhile, then reconnects and gives its placements again.

#include <gtest/gtest.h>

#include "os/linux/desktop_choice.h"
#include "os/linux/gnome/missing_extension.h"
#include "os/linux/gnome/shell_desktop.h"
#include "os/linux/gnome/shell_extension.h"
#include "os/linux/process/processes.h"
#include "os/linux/x11/desktop.h"
#include "tests/kwin/support/kwin_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using kwintest::sessionBus;
using kwintest::waitUntil;

// The Shell's switch for one extension; true when the Shell did it.
bool switchExtension(kwin::KWinBus& bus, const char* method) {
  auto done =
      bus.call(gnome::shellBusName, gnome::shellPath, gnome::shellExtensionsInterface, method,
               g_variant_new("(s)", gnome::extensionUuid), G_VARIANT_TYPE("(b)"), 5000);
  if (!done) {
    ADD_FAILURE() << done.error().message();
    return false;
  }
  gboolean ok = FALSE;
  g_variant_get(*done, "(b)", &ok);
  g_variant_unref(*done);
  return ok;
}

TEST(GnomeWithoutTheExtension, TheStartLineGivesTheStepsAndTheExtensionsReturnIsNoticed) {
  auto bus = kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus) << bus.error().message();
  auto connected = GnomeShellDesktop::connect(sessionBus());
  ASSERT_TRUE(connected) << connected.error().message();
  auto& desktop = **connected;
  // Told before the extension goes; the window comes after it is back.
  const Rect target = Rect::atCorner(1990, 70, 520, 330);
  ASSERT_EQ(desktop.placeInAdvance({0, "Gnome Comeback"}, target), AdvancePlacement::arranged);

  ASSERT_TRUE(switchExtension(**bus, "DisableExtension"));
  ASSERT_TRUE(waitUntil([&] { return !(*bus)->nameHasOwner(gnome::extensionBusName); }));

  auto chosen = chooseDesktop([](const char* name) -> const char* { return std::getenv(name); });
  EXPECT_TRUE(dynamic_cast<LinuxDesktop*>(chosen.desktop.get()));
  EXPECT_EQ(chosen.desktop->placementLimits(), gnome::missingExtensionNotice(""));
  auto listed = desktop.listWindows(WindowListing::complete);
  ASSERT_FALSE(listed);
  EXPECT_NE(listed.error().message().find("Vornhall's GNOME Shell extension did not answer"),
            std::string::npos)
      << listed.error().message();

  ASSERT_TRUE(chosen.desktop->offersPlacementExtension());
  auto enabled = chosen.desktop->enablePlacementExtension();
  ASSERT_TRUE(enabled) << enabled.error().message();
  ASSERT_TRUE(waitUntil([&] { return desktop.reconnections() == 1; }));

  LinuxProcesses processes;
  StartOptions options;
  options.program = VORNHALL_GTK_WINDOW;
  options.arguments = {"gnome comeback"};
  auto started = processes.start(options);
  ASSERT_TRUE(started) << started.error().message();
  EXPECT_TRUE(waitUntil([&] {
    auto windows = desktop.listWindows(WindowListing::complete);
    if (!windows) return false;
    for (const auto& w : *windows)
      if (w.pid == (*started)->pid()) return w.outer == target;
    return false;
  }));
  ASSERT_TRUE((*started)->terminate());
  (void)(*started)->wait();
}

// A bus without GNOME Shell (the layer's private system bus): the bus's own error, name and
// message, comes back as it is.
TEST(GnomeWithoutTheExtension, EnablingWithoutTheShellGivesTheBusError) {
  const char* systemBus = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  ASSERT_TRUE(systemBus && *systemBus);
  auto enabled = gnome::enableExtension(systemBus);
  ASSERT_FALSE(enabled);
  EXPECT_EQ(enabled.error().message(),
            "org.gnome.Shell did not answer org.gnome.Shell.Extensions.EnableExtension: "
            "GDBus.Error:org.freedesktop.DBus.Error.NameHasNoOwner: Name \"org.gnome.Shell\" "
            "does not exist");
}

}  // namespace
}  // namespace vh::os
