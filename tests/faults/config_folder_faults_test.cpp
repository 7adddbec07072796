// The configuration folder on a read-only file system and on a full one (small tmpfs mounts;
// permission bits would not stop root). Every save fails with the system's reason, the file it
// would have replaced keeps its bytes, no temporary file is left, and an import stops and says
// how many files it wrote.

#include <sys/mount.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/services/zip_archive.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::readText;

enum class Fault { ReadOnly, Full };

std::string reasonOf(Fault fault) {
  return fault == Fault::ReadOnly ? "Read-only file system" : "No space left on device";
}

Workspace document(std::string id, std::string name, size_t padding = 0) {
  Workspace ws;
  ws.WorkspaceID = std::move(id);
  ws.Name = std::move(name) + std::string(padding, '.');
  return ws;
}

// Every file under the folder, as paths relative to it.
std::set<std::string> filesUnder(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(fs::relative(entry.path(), folder).string());
  return names;
}

class ConfigFolderFaults : public testing::AppTest, public ::testing::WithParamInterface<Fault> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    fs::create_directories(configDir());
    ASSERT_EQ(::mount("tmpfs", configDir().c_str(), "tmpfs", 0, "size=256k,mode=0755"), 0)
        << std::strerror(errno);
    mounted_ = true;
    ASSERT_TRUE(app.ensureConfigDirs());
    app.startup(framework);

    // The user's earlier files.
    ASSERT_TRUE(app.SaveWorkspace(document("keep", "Before")));
    AppSettings settings;
    settings.Locale = "de";
    ASSERT_TRUE(app.SaveSettings(settings));
    framework.setGeometry(10, 20, 1000, 700);
    app.SaveWindowState();
    for (const char* name : {"workspaces/keep.json", "settings.json", "window_state.json"})
      earlier_[name] = readText(configDir() / name);
    ASSERT_NE(earlier_["window_state.json"], "<missing>");
  }

  void TearDown() override {
    AppTest::TearDown();
    if (mounted_) ::umount2(configDir().c_str(), MNT_DETACH);
  }

  // Makes the folder read-only, or fills it to the last byte. `roomLeft` bytes are given back
  // on a full disk, for a write that must still fit.
  void applyFault(size_t roomLeft = 0) {
    if (GetParam() == Fault::ReadOnly) {
      ASSERT_EQ(::mount(nullptr, configDir().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
          << std::strerror(errno);
      return;
    }
    fs::path filler = configDir() / "filler.bin";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    EXPECT_EQ(errno, ENOSPC);
    off_t size = ::lseek(fd, 0, SEEK_END);
    ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(roomLeft)), 0);
    ::close(fd);
  }

  void expectEarlierFilesIntact() {
    for (const auto& [name, bytes] : earlier_)
      EXPECT_EQ(readText(configDir() / name), bytes) << name;
  }

  // The earlier files, the filler and what `extra` names; nothing half-written or temporary.
  void expectNoOtherFiles(std::set<std::string> extra = {}) {
    std::set<std::string> expected = {"workspaces/keep.json", "settings.json", "window_state.json"};
    if (GetParam() == Fault::Full) expected.insert("filler.bin");
    expected.insert(extra.begin(), extra.end());
    EXPECT_EQ(filesUnder(configDir()), expected);
  }

  // The log as the page receives it (start-up hands the engine's log to the framework).
  std::vector<std::string> logLines() { return framework.logLines(); }
  bool logged(const std::string& line) {
    auto lines = logLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  bool mounted_ = false;
  std::map<std::string, std::string> earlier_;
};

TEST_P(ConfigFolderFaults, EverySaveFailsWithTheReasonAndKeepsTheEarlierFile) {
  applyFault();
  const std::string reason = reasonOf(GetParam());

  auto workspace = app.SaveWorkspace(document("keep", "After"));
  ASSERT_FALSE(workspace);
  EXPECT_TRUE(workspace.error().message().starts_with("failed to write workspace file: "));
  EXPECT_NE(workspace.error().message().find(reason), std::string::npos)
      << workspace.error().message();
  EXPECT_FALSE(app.SaveWorkspace(document("fresh", "New")));

  AppSettings changed;
  changed.AutoStartDocker = true;
  auto settings = app.SaveSettings(changed);
  ASSERT_FALSE(settings);
  EXPECT_NE(settings.error().message().find(reason), std::string::npos)
      << settings.error().message();
  auto locale = app.SetLocale("pl");
  ASSERT_FALSE(locale);
  EXPECT_TRUE(locale.error().message().starts_with("failed to persist locale: "));

  framework.setGeometry(50, 60, 1200, 800);
  app.SaveWindowState();
  auto lines = logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("[ERROR] Failed to save window state: ")) << lines.back();
  EXPECT_NE(lines.back().find(reason), std::string::npos) << lines.back();

  expectEarlierFilesIntact();
  expectNoOtherFiles();
  // What was saved before still reads back.
  EXPECT_EQ(app.GetSettings().Locale, "de");
  auto listed = app.GetWorkspaces();
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->size(), 1u);
  EXPECT_EQ((*listed)[0].Name, "Before");
}

TEST_P(ConfigFolderFaults, ImportStopsAndSaysHowManyFilesItWrote) {
  // Three documents of about 10 KB; on the full disk there is room for one.
  ZipBuilder builder;
  ASSERT_TRUE(builder.begin());
  for (const char* id : {"a", "b", "c"})
    ASSERT_TRUE(builder.add(std::string(id) + ".json",
                            encodeWorkspace(document(id, "Imported", 10 * 1024))));
  auto bytes = builder.finish();
  ASSERT_TRUE(bytes);
  fs::path archive = folder.path() / "backup.zip";
  testing::writeText(archive, *bytes);
  framework.answerOpenDialog(archive.string());

  const bool full = GetParam() == Fault::Full;
  applyFault(full ? 16 * 1024 : 0);
  auto imported = app.ImportWorkspaces();
  ASSERT_FALSE(imported);
  const std::string stoppedAt = full ? "b.json" : "a.json";
  EXPECT_TRUE(imported.error().message().starts_with("failed to create file " +
                                                     (workspacesDir() / stoppedAt).string() + ": "))
      << imported.error().message();
  EXPECT_NE(imported.error().message().find(reasonOf(GetParam())), std::string::npos);
  EXPECT_TRUE(
      logged(fmt::format("[ERROR] Import stopped after {} workspace files were written from {}",
                         full ? 1 : 0, archive.string())));
  for (const auto& line : logLines()) EXPECT_FALSE(line.starts_with("[SUCCESS] Imported"));

  expectEarlierFilesIntact();
  if (full) {
    // The one that fitted is whole.
    auto written = WorkspaceManager::LoadWorkspaceFile(workspacesDir() / "a.json");
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(written->WorkspaceID, "a");
    expectNoOtherFiles({"workspaces/a.json"});
  } else {
    expectNoOtherFiles();
  }
}

INSTANTIATE_TEST_SUITE_P(, ConfigFolderFaults, ::testing::Values(Fault::ReadOnly, Fault::Full),
                         [](const auto& info) {
                           return info.param == Fault::ReadOnly ? "ReadOnlyFolder" : "FullDisk";
                         });

}  // namespace
}  // namespace vh
