#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "tests/unit/support/test_log.h"

namespace fs = std::filesystem;

namespace vh {

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("vornhall-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(SafeWriteTest, ReplacesTheFileWholeWithMode0644) {
  TempDir dir;
  auto file = dir.path() / "settings.json";
  ASSERT_TRUE(writeFileAtomically(file, "first"));
  ASSERT_TRUE(writeFileAtomically(file, "second"));
  EXPECT_EQ(*readWholeFile(file), "second");
#ifdef _WIN32
  // Windows has no modes; the file must only not be read-only.
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
#else
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(SafeWriteTest, AFailedWriteLeavesNoTraceAndReportsTheError) {
  TempDir dir;
  auto target = dir.path() / "taken";
  fs::create_directories(target / "inside");  // a folder cannot be replaced by a file
  auto r = writeFileAtomically(target, "data");
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message().find("rename"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// A reader (another request, a virus scanner) must not make a save fail: Windows 10 replaces the
// file under its readers; older systems and Wine refuse while it is open, and the save waits for
// the reader to let go.
TEST(SafeWriteTest, AFileOpenForReadingIsStillReplaced) {
  TempDir dir;
  auto file = dir.path() / "workspace.json";
  ASSERT_TRUE(writeFileAtomically(file, "first"));
  std::FILE* reader = openFile(file, "rb");
  ASSERT_NE(reader, nullptr);
  char seen[8] = {};
  EXPECT_EQ(std::fread(seen, 1, sizeof seen, reader), 5u);
  std::thread closer([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::fclose(reader);
  });

  auto replaced = writeFileAtomically(file, "second");
  closer.join();
  ASSERT_TRUE(replaced) << replaced.error().message();
  EXPECT_EQ(*readWholeFile(file), "second");
  EXPECT_STREQ(seen, "first");
}

TEST(SafeWriteTest, MissingFileReadFails) {
  TempDir dir;
  EXPECT_FALSE(readWholeFile(dir.path() / "absent.json"));
}

#ifndef _WIN32
TEST(SafeWriteTest, AReadErrorIsAnErrorNotAnException) {
  // Reading a process's memory from its start fails with EIO, as a /proc file of a process that
  // ends mid-read fails with ESRCH.
  auto read = readWholeFile("/proc/self/mem");
  ASSERT_FALSE(read);
  EXPECT_NE(read.error().message().find("read /proc/self/mem: "), std::string::npos)
      << read.error().message();
}
#endif

TEST(EngineLogTest, SinkGetsTheBareLineAndStandardErrorTheDatedOne) {
  EngineLog log;
  testing::LogCollector lines;
  log.SetOnLog(lines.sink());
  ::testing::internal::CaptureStderr();
  log.logf("[WorkspaceManager] Step {}: {}", 3, "x");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines.lines(), std::vector<std::string>{"[WorkspaceManager] Step 3: x"});
  EXPECT_TRUE(std::regex_match(
      err, std::regex(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} \[WorkspaceManager\] Step 3: x\n)")))
      << err;
}

TEST(EngineLogTest, TaggedLogPrefixesEveryLineWithItsComponent) {
  EngineLog log;
  testing::LogCollector lines;
  log.SetOnLog(lines.sink());
  TaggedLog tagged(log, "WorkspaceManager");
  ::testing::internal::CaptureStderr();
  tagged.logf("Step {}: {}", 3, "x");
  tagged.log("done {}");  // a plain message is not a format
  log.Log("[SYSTEM] untouched");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines.lines(),
            (std::vector<std::string>{"[WorkspaceManager] Step 3: x", "[WorkspaceManager] done {}",
                                      "[SYSTEM] untouched"}));
  EXPECT_NE(err.find(" [WorkspaceManager] Step 3: x\n"), std::string::npos) << err;
}

TEST(EngineLogTest, SinkRunsWithoutTheLogLockSoItMayReplaceItself) {
  EngineLog log;
  int calls = 0;
  log.SetOnLog([&](const std::string&) {
    ++calls;
    log.SetOnLog(nullptr);  // would deadlock if the lock were held
  });
  ::testing::internal::CaptureStderr();
  log.Log("one");
  log.Log("two");
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(calls, 1);
}

TEST(EngineLogTest, ConcurrentLoggersDeliverEveryLine) {
  EngineLog log;
  testing::LogCollector lines;
  log.SetOnLog(lines.sink());
  ::testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) log.logf("t{} line {}", t, i);
    });
  std::thread swapper([&] {
    for (int i = 0; i < 20; ++i) log.SetOnLog(lines.sink());
  });
  for (auto& th : threads) th.join();
  swapper.join();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines.lines().size(), 200u);
}

}  // namespace vh
