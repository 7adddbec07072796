// KWin that cannot be reached, a script that never reports and one that reports nonsense: each
// call ends within its limit with an error that names KWin, and the next call works.

#include <gtest/gtest.h>

#include "os/linux/kwin/kwin_bus.h"
#include "os/linux/kwin/kwin_desktop.h"
#include "os/linux/kwin/script_runner.h"
#include "tests/kwin/support/kwin_session.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using kwintest::sessionBus;

TEST(KWinFaults, ASessionBusThatCannotBeReachedIsAClearError) {
  auto desktop = KWinDesktop::connect("unix:path=/nonexistent/vornhall-test-bus");
  ASSERT_FALSE(desktop);
  EXPECT_NE(desktop.error().message().find("session bus"), std::string::npos)
      << desktop.error().message();
}

// A connection dropped as soon as it is made still ends (its thread may not have entered its
// loop yet when told to stop): the desktop choice and enabling GNOME's extension do just that.
TEST(KWinFaults, AConnectionDroppedAtOnceEnds) {
  for (int i = 0; i < 200; ++i) {
    auto bus = kwin::KWinBus::connect(sessionBus());
    ASSERT_TRUE(bus) << bus.error().message();
  }
}

TEST(KWinFaults, AScriptThatSendsNothingOrNonsenseFailsWithinItsLimit) {
  auto bus = kwin::KWinBus::connect(sessionBus());
  ASSERT_TRUE(bus) << bus.error().message();
  kwin::ScriptRunner runner(**bus, nullptr);

  auto silent = runner.run("var nothing = 1;", nlohmann::json::object(), 300ms);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error().message(), "KWin's script sent no report within 300 ms");

  auto nonsense = runner.run(R"js(
    callDBus(request.service, request.path, "org.vornhall.KWinReports", "Report",
             request.token, "[not json");
  )js",
                             nlohmann::json::object(), 3000ms);
  ASSERT_FALSE(nonsense);
  EXPECT_EQ(nonsense.error().message(), "KWin's script sent a report that is not a JSON object");

  auto broken = runner.run("this is not ECMAScript (", nlohmann::json::object(), 300ms);
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().message().find("KWin"), std::string::npos);

  // Every failed script was unloaded again, and the runner goes on working.
  auto fine = runner.run("vhReport({ok: true});", nlohmann::json::object(), 3000ms);
  ASSERT_TRUE(fine) << fine.error().message();
  EXPECT_EQ((*fine)["ok"], true);
}

}  // namespace
}  // namespace vh::os
