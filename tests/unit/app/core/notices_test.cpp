/*
 * Tests the tray notices App sends when an activation finishes or a workspace is torn down. Each
 * notice goes to the FakeTray given at start-up, tagged with the settings locale, "de". Notices
 * are sent only while the window is not in front and notifications are not turned off. The fixture
 * writes one workspace that activates and one whose only step fails to start.
 */
#include "tests/fakes/fake_tray.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::eventually;
using testing::writeText;
using Kind = Notice::Kind;

class NoticeTest : public testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.ensureConfigDirs());
    writeText(workspacesDir() / "dev.json", R"({"workspace_id": "dev", "name": "Dev"})");
    testing::ProgramScript missing;
    missing.startError = "executable file not found";
    fakes.processes.script("missing-tool", missing);
    writeText(workspacesDir() / "odd.json",
              R"({"workspace_id": "odd", "name": "Odd", "launch_sequence": [)"
              R"({"step": 1, "type": "application", "executable": "missing-tool"}]})");
    writeText(settingsFile(), R"({"locale": "de"})");
  }
  // Returns only after one more success or failure line exists than before the call.
  void activate(const std::string& id) {
    size_t done = finishedActivations();
    ASSERT_TRUE(app.ActivateWorkspace(id));
    ASSERT_TRUE(eventually([&] { return finishedActivations() > done; }));
  }
  // Counted in the test's log and, after start-up, in the window's.
  size_t finishedActivations() {
    // Lines written before start-up go to the test's log and later ones to the page, so both are
    // counted.
    size_t finished =
        log.count("[SUCCESS] Workspace is fully active") + log.count("[ERROR] Activation failed");
    for (const std::string& line : framework.logLines())
      if (line.starts_with("[SUCCESS] Workspace is fully active") ||
          line.starts_with("[ERROR] Activation failed"))
        ++finished;
    return finished;
  }
  // Checks that every notice carries the "de" tag and returns the notices alone.
  std::vector<Notice> notices() {
    std::vector<Notice> kinds;
    for (const auto& [notice, tag] : tray.notices()) {
      EXPECT_EQ(tag, "de");
      kinds.push_back(notice);
    }
    return kinds;
  }

  testing::FakeTray tray;
};

TEST_F(NoticeTest, WithTheWindowOutOfSightEachOutcomeIsAnnouncedInTheUsersLanguage) {
  activate("odd");  // before start-up there is no tray: nothing to announce on
  app.startup(framework, &tray);
  activate("dev");
  activate("odd");
  activate("dev");
  ASSERT_TRUE(app.TeardownActiveWorkspace());
  ASSERT_TRUE(app.TeardownActiveWorkspace());  // nothing active: nothing to say
  auto seen = notices();
  // Four notices: dev activated, odd failed, dev activated, dev torn down. The failure before
  // start-up is not among them.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Notice{Kind::activated, "Dev", ""}));
  EXPECT_EQ(seen[1].kind, Kind::activationFailed);
  EXPECT_EQ(seen[1].workspaceName, "Odd");
  EXPECT_NE(seen[1].problem.find("executable file not found"), std::string::npos);
  EXPECT_EQ(seen[2], (Notice{Kind::activated, "Dev", ""}));
  EXPECT_EQ(seen[3], (Notice{Kind::tornDown, "Dev", ""}));
}

TEST_F(NoticeTest, NothingIsAnnouncedWhileTheWindowIsInFrontOrNoticesAreTurnedOff) {
  app.startup(framework, &tray);
  framework.setInFront(true);
  activate("dev");
  ASSERT_TRUE(app.TeardownActiveWorkspace());
  framework.setInFront(false);
  // Settings are read again on each outcome, so rewriting the file turns notices off for the next
  // two activations.
  writeText(settingsFile(), R"({"locale": "de", "notifications": false})");
  activate("odd");
  activate("dev");
  EXPECT_TRUE(tray.notices().empty());
  // Turning notices back on lets the teardown of "dev", activated just before, through.
  writeText(settingsFile(), R"({"locale": "de", "notifications": true})");
  ASSERT_TRUE(app.TeardownActiveWorkspace());
  EXPECT_EQ(notices(), (std::vector<Notice>{{Kind::tornDown, "Dev", ""}}));
}

}  // namespace
}  // namespace vh
