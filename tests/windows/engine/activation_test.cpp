// A whole activation on Wine through the engine: a workspace starts the test-window program and
// Notepad, places both windows, and its teardown ends both programs.

#include <gtest/gtest.h>

#include <filesystem>

#include "base/files.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "os/windows/desktop.h"
#include "os/windows/win32.h"
#include "tests/windows/engine/engine_on_wine.h"
#include "tests/windows/support/wine_desktop.h"

namespace vh {
namespace {

using namespace windowstest;
namespace fs = std::filesystem;

// Puts a folder first on PATH for the life of the object.
class ScopedPath {
 public:
  // GetEnvironmentVariableW fills a buffer of 32768 wide characters, the largest size an
  // environment variable can have, and returns the count copied. With no PATH set it returns 0,
  // old_ stays empty and the new PATH is the folder followed by a lone semicolon.
  explicit ScopedPath(const fs::path& folder) {
    std::wstring old(32768, L'\0');
    // Trimming to the returned count drops the unused nulls, so they do not end up in the joined
    // value.
    old.resize(::GetEnvironmentVariableW(L"PATH", old.data(), static_cast<DWORD>(old.size())));
    old_ = old;
    ::SetEnvironmentVariableW(L"PATH", (folder.native() + L";" + old_).c_str());
  }
  // Restores the saved value, so programs started after the test no longer find the folder first.
  ~ScopedPath() { ::SetEnvironmentVariableW(L"PATH", old_.c_str()); }

 private:
  std::wstring old_;
};

// The rectangles follow from the rules' x, y, width and height: alpha at 100, 50 with 800 x 500
// ends at 900, 550, and Notepad at 1000, 120 with 640 x 480 ends at 1640, 600.
TEST_F(EngineOnWine, WindowsArePlacedAndTeardownEndsTheirPrograms) {
  auto ws = workspace({
      step(1, "application", testWindowProgram(),
           {"--title", "alpha window", "--x", "30", "--y", "30", "--width", "300", "--height",
            "200"},
           WindowRules{"", 1, 100, 50, 800, 500}),
      step(2, "application", "notepad", {}, WindowRules{"Notepad", 1, 1000, 120, 640, 480}),
  });
  ASSERT_TRUE(activate(ws)) << log();
  // Index 0 and 1 are taken as the processes of step 1 and step 2, in launch order.
  auto filed = manager.filedProcessIds("wine");
  ASSERT_GE(filed.size(), 2u) << log();
  os::ProcessId alpha = filed[0], editor = filed[1];
  os::WindowsDesktop desktop;
  os::WindowHandle alphaWindow = waitForWindowOf(alpha);
  os::WindowHandle editorWindow = waitForWindowOf(editor);
  ASSERT_NE(alphaWindow, 0u) << log();
  ASSERT_NE(editorWindow, 0u) << log();

  // A failed read becomes an empty rectangle, which never equals a target, so the check just stays
  // false.
  auto placed = [&] {
    return desktop.outerRectangle(alphaWindow).value_or(os::Rect{}) ==
               os::Rect{100, 50, 900, 550} &&
           desktop.outerRectangle(editorWindow).value_or(os::Rect{}) ==
               os::Rect{1000, 120, 1640, 600};
  };
  EXPECT_TRUE(waitUntil(placed, 20s)) << log();
  manager.waitForTasks();  // the re-placements keep them there
  // Checked again once the manager's tasks are done, so a task that moved a window late fails
  // here.
  EXPECT_TRUE(placed()) << log();
  // Each program is filed when started and again when its window was found.
  EXPECT_EQ(manager.filedProcessIds("wine").size(), 4u) << log();

  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  // Programs end asynchronously after teardown returns, so their exit is polled.
  EXPECT_TRUE(waitUntil([&] { return !processRunning(alpha) && !processRunning(editor); }));
  EXPECT_EQ(manager.ActiveWorkspace(), nullptr);
}

TEST_F(EngineOnWine, FailingSynchronousCommandFailsTheActivationWithItsErrorText) {
  auto ws = workspace(
      {step(1, "background_process", testWindowProgram(), {"--stderr", "no luck", "--exit", "1"})});
  // Waiting for completion makes this a blocking step, so its exit status and stderr text become
  // the activation's error.
  ws->LaunchSequence[0].WaitForCompletion = true;
  auto r = activate(ws);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            "failed executing launch step 1: blocking background step failed: exit status 1 "
            "(stderr: no luck)");
}

// Notepad is started outside the workspace, so only the kill_process rule can end it.
TEST_F(EngineOnWine, KillProcessRuleEndsNotepadByItsImageName) {
  os::WindowsProcesses processes;
  os::StartOptions notepad;
  notepad.program = "notepad";
  auto editor = processes.start(notepad);
  ASSERT_TRUE(editor) << editor.error().message();
  // Waiting for its window makes sure Notepad is up before the teardown looks for it.
  ASSERT_NE(waitForWindowOf((*editor)->pid()), 0u);

  TeardownStep rule;
  rule.Type = "kill_process";
  rule.ProcessName = "C:\\windows\\system32\\NOTEPAD.EXE";  // reduced to its file name
  // No launch steps: the activation only has to succeed so that its teardown rules run.
  ASSERT_TRUE(activate(workspace({}, {rule})));
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !processRunning((*editor)->pid()); }));
}

TEST_F(EngineOnWine, TeardownEndsWhatALauncherStartedBeforeItExited) {
  // The launcher exits at once; the window is its child's, which nobody filed by its id alone.
  const std::string title = uniqueName("launched window");
  auto ws = workspace({step(1, "application", testWindowProgram(), {"--launch", title})});
  ASSERT_TRUE(activate(ws)) << log();
  os::WindowsDesktop desktop;
  os::WindowHandle window = 0;
  // The assignment inside the predicate keeps the handle found; 0 means not yet, and owner id 0
  // searches every process.
  ASSERT_TRUE(waitUntil([&] { return (window = os::findWindowHandle(desktop, 0, title)) != 0; }))
      << log();
  // The window's owner is the child, whose id the test needs to check that teardown ended it.
  os::ProcessId child = desktop.windowOwner(window);
  ASSERT_NE(child, 0u);
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return !processRunning(child); })) << log();
}

TEST_F(EngineOnWine, ComposeCommandRunsInItsFolderNamedWithLettersBeyondAscii) {
  // A stand-in for docker-compose, found along PATH, that leaves a file in its working folder.
  fs::path folder =
      fs::temp_directory_path() / pathFromUtf8(uniqueName("Z\u00fcrich \u0142 \u00e9 \u00e3"));
  ASSERT_TRUE(createDirectories(folder));
  // The script writes ran.txt into its current folder, so that file appearing there shows the
  // command ran in that folder.
  ASSERT_TRUE(writeFileAtomically(folder / "docker-compose.bat", "@echo ran> ran.txt\r\n"));
  // Puts the folder first on PATH until the end of the test, so "docker-compose" resolves to the
  // script during teardown.
  ScopedPath path(folder);

  TeardownStep rule;
  rule.Type = "command";
  rule.Executable = "docker-compose";
  // The -f file lies inside the folder, and the checks below expect the command to run there.
  rule.Arguments = List<std::string>({"-f", utf8Text(folder / "compose.yml"), "down"});
  ASSERT_TRUE(activate(workspace({}, {rule})));
  ASSERT_TRUE(manager.TeardownActiveWorkspace()) << log();
  EXPECT_TRUE(containsText(log(), "Setting working directory to: ")) << log();
  EXPECT_TRUE(containsText(log(), utf8Text(folder.filename()))) << log();
  EXPECT_TRUE(fs::exists(folder / "ran.txt")) << log();
  // The error_code overload keeps a failed cleanup from throwing after the checks.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vh
