/*
 * Checks the version and build text the app reports. The version is read from a configuration's
 * product version, with a fixed fallback. The build text is a revision when one is known;
 * otherwise it is the executable's modification time as fourteen local-time digits; otherwise it
 * is the revision text passed in. The JSON form carries both fields.
 */
#include "app/services/app_info.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "base/files.h"
#include "tests/fakes/fake_processes.h"
#include "tests/unit/app/core/app_fixture.h"

namespace fs = std::filesystem;

namespace vh {
namespace {

TEST(AppInfoTest, GivesTheProjectVersionAndABuildText) {
  testing::FakeProcesses processes;
  AppInfo info = GetAppInfo(processes);
  EXPECT_EQ(info.Version, "1.2.2");
  // The build's revision, or the executable's time stamp when it was built outside git.
  EXPECT_TRUE(std::regex_match(info.Build, std::regex("[0-9a-f]{7,40}|[0-9]{14}|Unknown")))
      << info.Build;
  json::Value v = toJson(info);
  // With false as the second argument the output has no spaces, and the two keys come in this
  // order, so the whole text can be compared.
  EXPECT_EQ(json::write(v, false), "{\"version\":\"1.2.2\",\"build\":\"" + info.Build + "\"}");
}

TEST(AppInfoTest, VersionFallsBackWhenTheConfigurationLacksIt) {
  struct Case {
    const char* configuration;
    const char* version;
  } cases[] = {
      {R"({"info": {"productVersion": "1.2.2"}})", "1.2.2"},
      {R"({"info": {"productVersion": ""}})", "0.0.1.1"},
      {R"({"info": {}})", "0.0.1.1"},
      {R"({"name": "Vornhall"})", "0.0.1.1"},
      {R"({"info": {"productVersion": 3}})", "0.0.1.1"},
      {"not json", "0.0.1.1"},
  };
  // The fallback covers an empty, missing or non-string product version and text that is not JSON
  // at all.
  for (const auto& c : cases)
    EXPECT_EQ(versionFromConfiguration(c.configuration), c.version) << c.configuration;
}

TEST(AppInfoTest, BuildWithoutRevisionIsTheExecutablesLocalTimeStamp) {
  testing::TempFolder temp;
  fs::path executable = temp.path() / "vornhall";
  ASSERT_TRUE(writeFileAtomically(executable, "binary"));
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 25;
  local.tm_hour = 11;
  local.tm_min = 50;
  local.tm_sec = 52;
  // A tm_isdst of -1 lets mktime decide daylight saving, so the stamp reads back as the same
  // wall-clock time in any zone.
  local.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
  // file_clock::from_sys converts the system time, because last_write_time takes the file clock.
  fs::last_write_time(executable, std::chrono::file_clock::from_sys(when));

  // Both "Unknown" and an empty revision fall back to the stamp, written as year, month, day,
  // hour, minute and second. The tm_mon of 4 appears as 05 because tm_mon counts from zero.
  EXPECT_EQ(buildText("Unknown", executable.string()), "20260525115052");
  EXPECT_EQ(buildText("", executable.string()), "20260525115052");
  EXPECT_EQ(buildText("5acce1d", executable.string()), "5acce1d");
  // When the executable is missing, the revision text is returned unchanged; with an empty path
  // and an empty revision the result is empty.
  EXPECT_EQ(buildText("Unknown", (temp.path() / "missing").string()), "Unknown");
  EXPECT_EQ(buildText("", ""), "");
}

}  // namespace
}  // namespace vh
