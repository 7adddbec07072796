// Processes on Wine: arguments reach the child as written, captured streams and exit codes, the
// PATHEXT search, ending by handle and by image name.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "base/utf8_path.h"
#include "os/windows/desktop.h"
#include "os/windows/icon_extraction.h"
#include "os/windows/processes.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"
#include "os/windows/window_handles.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;
using namespace windowstest;

// Builds options that set only the program and its arguments. Every other field keeps its default,
// so no stream is captured and no creation flag is set.
StartOptions run(std::string program, std::vector<std::string> arguments = {}) {
  StartOptions options;
  options.program = std::move(program);
  options.arguments = std::move(arguments);
  return options;
}

TEST(WindowsProcesses, EachStartIntentIsItsCreationFlag) {
  // Applies one setter to fresh default options and returns their flags, so each case shows one
  // option's flag on its own. Flags combine by OR: detached plus ownConsole gives 0x01000000 |
  // 0x10 = 0x1000010.
  auto flagsOf = [](auto set) {
    StartOptions options;
    set(options);
    return creationFlagsFor(options);
  };
  // Default options map to no flag at all.
  EXPECT_EQ(flagsOf([](StartOptions&) {}), 0u);
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.detached = true; }),
            static_cast<uint32_t>(CREATE_BREAKAWAY_FROM_JOB));
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.ownConsole = true; }),
            static_cast<uint32_t>(CREATE_NEW_CONSOLE));
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.noConsoleWindow = true; }),
            static_cast<uint32_t>(CREATE_NO_WINDOW));
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.ownProcessGroup = true; }),
            static_cast<uint32_t>(CREATE_NEW_PROCESS_GROUP));
  // A hidden window is a show command of the start, not a creation flag.
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.hiddenWindow = true; }), 0u);
  // An application step's program: out of the job, with a console of its own.
  EXPECT_EQ(flagsOf([](StartOptions& o) { o.detached = o.ownConsole = true; }), 0x1000010u);
}

// The test program's --print-args mode: every argument after the flag on its own line.
Result<Completion> echoArguments(WindowsProcesses& processes,
                                 const std::vector<std::string>& arguments) {
  // --print-args comes first so that everything after it, the caller's arguments, is echoed back.
  // With standard output captured, runToEnd returns the child's text once the child has ended.
  StartOptions options;
  options.program = testWindowProgram();
  options.arguments = {"--print-args"};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.standardOutput = StreamMode::Capture;
  return runToEnd(processes, options);
}

TEST(WindowsProcesses, EveryArgumentReachesTheChildUnchanged) {
  WindowsProcesses processes;
  // Covers the parser's hard cases: an empty argument, embedded quotes, trailing and doubled
  // backslashes, cmd metacharacters, non-ASCII text and two generated script texts.
  const std::vector<std::string> arguments = {
      "plain",
      "two words",
      "",
      "tab\there",
      "say \"hi\"",
      "trailing backslash\\",
      "C:\\Program Files\\",
      "a\\\\\"b",
      "\\\\server\\share",
      "ünïcödé ✓",
      "%PATH% & | < > ^",
      win::desktopSwitchScript(3),
      win::iconExtractionCommand("C:\\It's a \"game\"\\game.exe", "C:\\temp\\icon.png"),
  };
  auto done = echoArguments(processes, arguments);
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_TRUE(done->success());
  // Each argument is followed by its own newline, so an empty argument shows up as an empty line,
  // and a lost or merged argument changes the whole text.
  std::string expected;
  for (const auto& a : arguments) expected += a + "\n";
  EXPECT_EQ(done->capturedOutput, expected);
}

TEST(WindowsProcesses, CapturedErrorTextAndExitCodes) {
  WindowsProcesses processes;
  StartOptions options;
  options.program = testWindowProgram();
  options.arguments = {"--stderr", "something broke", "--exit", "3"};
  options.standardError = StreamMode::Capture;
  // The child writes the text to its error stream and exits with 3. The captured text must match
  // exactly.
  auto done = runToEnd(processes, options);
  ASSERT_TRUE(done) << done.error().message();
  EXPECT_EQ(done->exitCode, 3);
  EXPECT_EQ(done->capturedError, "something broke");
  EXPECT_EQ(done->failureText(), "exit status 3");

  // Exit codes from 65536 on are status values, written in hexadecimal.
  options.arguments = {"--exit", "-1073741819"};  // 0xC0000005
  // -1073741819 comes back as the unsigned 32-bit code 4294967296 - 1073741819 = 3221225477. That
  // is above 65535, so failureText switches to the hexadecimal form.
  done = runToEnd(processes, options);
  ASSERT_TRUE(done);
  EXPECT_EQ(done->failureText(), "exit status 0xc0000005");
}

TEST(WindowsProcesses, ProgramsAreFoundAlongPathWithTheirExtensions) {
  WindowsProcesses processes;
  // lookPath adds an extension from PATHEXT to the bare name and searches PATH, landing on cmd.exe
  // in system32.
  auto cmd = processes.lookPath("cmd");
  ASSERT_TRUE(cmd) << cmd.error().message();
  EXPECT_TRUE(endsWith(toLower(*cmd), "\\system32\\cmd.exe")) << *cmd;
  // A name that already carries its extension, in other letter case, must resolve to the same
  // file; equalFold compares without regard to case.
  EXPECT_TRUE(equalFold(processes.lookPath("CMD.EXE").value_or(""), *cmd));

  // start does the same PATH lookup before creating anything, so an unknown name fails with the
  // lookup's message.
  auto missing = processes.start(run("vornhall-no-such-program"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "exec: \"vornhall-no-such-program\": executable file not found in %PATH%");

  // A batch file is run by cmd.exe, which would interpret these characters itself.
  fs::path folder = fs::temp_directory_path() / pathFromUtf8(uniqueName("vh-batch"));
  fs::create_directories(folder);
  fs::path batch = folder / L"tool.bat";
  { std::ofstream(batch) << "@exit /b 4\r\n"; }
  std::string batchPath = utf8Text(batch);
  // The refusal comes before any process starts, because cmd.exe would treat the & as the start of
  // a second command.
  auto refused = processes.start(run(batchPath, {"a & calc"}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(),
            "argument \"a & calc\" cannot be passed to a batch file safely");
  // The name has no extension, so the PATHEXT search finds tool.bat. "quiet" passes the batch
  // check, and the exit code 4 comes from the script's exit /b 4.
  auto ran = runToEnd(processes, run(utf8Text(folder / L"tool"), {"quiet"}));
  ASSERT_TRUE(ran) << ran.error().message();
  EXPECT_EQ(ran->exitCode, 4);
  fs::remove_all(folder);
}

// Every top-level window of the process, shown or not.
std::vector<HWND> windowsOf(ProcessId pid) {
  // EnumWindows passes only one LPARAM to a plain callback, so the wanted pid and the result list
  // travel together in this struct. The lambda captures nothing and so converts to a function
  // pointer.
  struct Search {
    ProcessId pid;
    std::vector<HWND> found;
  } search{pid, {}};
  ::EnumWindows(
      [](HWND w, LPARAM context) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == s.pid) s.found.push_back(w);
        // TRUE keeps the enumeration going over every top-level window; the callback never stops
        // it early.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

TEST(WindowsProcesses, AHiddenWindowIsNotShown) {
  WindowsProcesses processes;
  StartOptions options;
  options.program = testWindowProgram();
  options.arguments = {"--title", "hidden start"};
  options.hiddenWindow = true;
  auto started = processes.start(options);
  ASSERT_TRUE(started) << started.error().message();
  // Shared ownership lets the guard below capture the handle by copy.
  std::shared_ptr<ProcessHandle> child(std::move(*started));
  // This works as a scope guard: the deleter runs when end is destroyed, also when an ASSERT
  // returns early, so the child is terminated on every way out of the test.
  std::shared_ptr<void> end(nullptr, [child](void*) { (void)child->terminate(); });
  std::vector<HWND> windows;
  // The window appears some time after start returns, so the search is repeated until the child
  // has at least one.
  ASSERT_TRUE(waitUntil([&] {
    windows = windowsOf(child->pid());
    return !windows.empty();
  }));
  for (HWND w : windows) EXPECT_FALSE(::IsWindowVisible(w));
}

TEST(WindowsProcesses, EndedByHandleAndOpenedById) {
  WindowsProcesses processes;
  TestWindow started({.title = "ended by handle"});
  TestWindow opened({.title = "ended by id"});
  ASSERT_NE(started.window(), 0u);
  ASSERT_NE(opened.window(), 0u);

  // After terminate, waiting reports exit code 1. A second terminate on the finished process is an
  // error, not a no-op.
  ASSERT_TRUE(started.process().terminate());
  auto done = started.process().wait();
  ASSERT_TRUE(done);
  EXPECT_EQ(done->exitCode, 1);
  auto again = started.process().terminate();
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(), "process already finished");

  // open attaches by id to a process it did not start. Ending that process takes effect later, so
  // the test waits for it to disappear.
  auto handle = processes.open(opened.pid());
  ASSERT_TRUE(handle) << handle.error().message();
  EXPECT_EQ((*handle)->pid(), opened.pid());
  ASSERT_TRUE((*handle)->terminate());
  EXPECT_TRUE(waitUntil([&] { return !processRunning(opened.pid()); }));

  // Opening the test's own process fails, and so does opening id 0xfffffff0.
  EXPECT_FALSE(processes.open(::GetCurrentProcessId()));
  EXPECT_FALSE(processes.open(0xfffffff0));
}

TEST(WindowsProcesses, EndingByImageNameClosesPolitelyThenForcesAndSparesTheProgram) {
  // Copies under a name of their own, so no other program on this machine is touched.
  fs::path folder = fs::temp_directory_path() / pathFromUtf8(uniqueName("vh-end"));
  fs::create_directories(folder);
  fs::path copy = folder / L"Vh-End-Target.exe";
  fs::copy_file(pathFromUtf8(testWindowProgram()), copy);
  std::string program = utf8Text(copy);
  TestWindow polite({.title = "closes when asked", .program = program});
  TestWindow stubborn({.title = "ignores close", .ignoreClose = true, .program = program});
  // This window runs the test program under its usual name, so the test can check that only the
  // matching image name is ended.
  TestWindow other({.title = "another program"});
  ASSERT_NE(polite.window(), 0u);
  ASSERT_NE(stubborn.window(), 0u);

  WindowsProcesses processes;
  // Without force, windows are asked to close. The polite copy exits, and the stubborn one, which
  // ignores close, keeps running.
  processes.endByImageName("vh-end-target.EXE", false);  // letter case does not matter
  EXPECT_TRUE(waitUntil([&] { return !processRunning(polite.pid()); }));
  EXPECT_TRUE(processRunning(stubborn.pid()));

  // With force the stubborn copy is ended too, while the process with another image name is left
  // alone.
  processes.endByImageName("vh-end-target.exe", true);
  EXPECT_TRUE(waitUntil([&] { return !processRunning(stubborn.pid()); }));
  EXPECT_TRUE(processRunning(other.pid()));

  // The program's own image name: nothing happens to it.
  std::string self(fileNameOf(processes.ownExecutablePath()));
  ASSERT_FALSE(self.empty());
  processes.endByImageName(self, true);
  EXPECT_TRUE(processRunning(::GetCurrentProcessId()));
  // Both ended copies are waited for before their folder is removed, since Windows will not delete
  // an executable file that is still running.
  stubborn.process().wait();
  polite.process().wait();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace vh::os
