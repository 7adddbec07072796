// A layout captured from running programs starts them again: the capture reads each program's
// command and folder, and a workspace of those steps brings the same windows back to the same
// places.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/x11/engine/engine_on_x11.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using x11test::ChildProcess;
using x11test::frameGeometry;
using x11test::waitForClient;
using x11test::waitUntil;

// An xterm started in `folder` with the title and arguments; the program it runs keeps the
// shell from retitling the window.
struct TermCommand {
  std::string title;
  std::vector<std::string> arguments;  // after the program, as the capture should read them
  std::filesystem::path folder;
};

ChildProcess startIn(const TermCommand& term) {
  std::vector<std::string> argv = {"sh", "-c", "cd \"$0\" && exec xterm \"$@\"",
                                   term.folder.string()};
  argv.insert(argv.end(), term.arguments.begin(), term.arguments.end());
  return ChildProcess(argv);
}

const os::CapturedWindow* titled(const std::vector<os::CapturedWindow>& windows,
                                 const std::string& title) {
  auto it = std::find_if(windows.begin(), windows.end(),
                         [&](const os::CapturedWindow& w) { return w.Title == title; });
  return it == windows.end() ? nullptr : &*it;
}

// The step the editor makes of a captured program (frontend/src/editor/rules.js,
// stepsFromCapture): its command, folder and window, the title as the match.
LaunchStep stepFromCapture(int64_t number, const os::CapturedWindow& w) {
  LaunchStep s = step(number, "application", w.Executable, w.Arguments,
                      WindowRules{.TitleMatch = w.Title,
                                  .Monitor = w.Monitor,
                                  .X = w.X,
                                  .Y = w.Y,
                                  .Width = w.Width,
                                  .Height = w.Height,
                                  .VirtualDesktop = w.VirtualDesktop});
  s.WorkingDirectory = w.WorkingDirectory;
  return s;
}

TEST_F(EngineOnX11, CapturedProgramsStartAgainWithTheirCommandsFoldersAndPlaces) {
  auto root = std::filesystem::temp_directory_path() / ("vh-capture-" + std::to_string(getpid()));
  const std::vector<TermCommand> terms = {
      {"capture one",
       {"-T", "capture one", "-geometry", "60x20+100+120", "-e", "sleep", "300"},
       root / "one folder"},
      {"capture two",
       {"-T", "capture two", "-bg", "black", "-geometry", "50x15+2100+200", "-e", "sleep", "301"},
       root / "two"},
  };
  std::vector<ChildProcess> running;
  for (const auto& term : terms) {
    std::filesystem::create_directories(term.folder);
    running.push_back(startIn(term));
    ASSERT_NE(waitForClient(running.back().pid(), 10s), 0u) << term.title;
  }
  auto monitors = os::GetMonitors(real.desktop);
  ASSERT_TRUE(monitors);

  std::vector<os::CapturedWindow> captured;
  ASSERT_TRUE(waitUntil([&] {
    auto windows = os::GetVisibleWindows(real.desktop, "");
    captured = windows.value_or(captured);
    return titled(captured, "capture one") && titled(captured, "capture two");
  }));
  for (size_t i = 0; i < terms.size(); ++i) {
    SCOPED_TRACE(terms[i].title);
    const auto* w = titled(captured, terms[i].title);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::filesystem::path(w->Executable).filename(), "xterm");
    EXPECT_EQ(w->Arguments, terms[i].arguments);
    EXPECT_EQ(w->WorkingDirectory, terms[i].folder.string());
    EXPECT_EQ(w->State, os::CapturedState::normal);
    // The record's monitor and monitor-relative rectangle are the frame the window manager drew.
    auto frame = frameGeometry(waitForClient(running[i].pid()));
    auto monitor = std::find_if(monitors->begin(), monitors->end(),
                                [&](const os::Monitor& m) { return m.Index == w->Monitor; });
    ASSERT_NE(monitor, monitors->end());
    EXPECT_EQ((x11test::Geometry{static_cast<int>(w->X + monitor->X),
                                 static_cast<int>(w->Y + monitor->Y), w->Width, w->Height}),
              frame);
  }
  // Both started on different monitors: the left one (2) and the main one (1).
  EXPECT_EQ(titled(captured, "capture one")->Monitor, 2);
  EXPECT_EQ(titled(captured, "capture two")->Monitor, 1);

  std::vector<LaunchStep> steps;
  for (const auto& term : terms)
    steps.push_back(stepFromCapture(steps.size() + 1, *titled(captured, term.title)));
  running.clear();  // ends both xterms
  ASSERT_TRUE(waitUntil([&] {
    auto windows = os::GetVisibleWindows(real.desktop, "");
    return windows && !titled(*windows, "capture one") && !titled(*windows, "capture two");
  }));

  ASSERT_TRUE(activate(workspace(steps)));
  manager.waitForTasks();  // placed and held
  auto again = os::GetVisibleWindows(real.desktop, "");
  ASSERT_TRUE(again);
  for (const auto& term : terms) {
    SCOPED_TRACE(term.title);
    const auto* before = titled(captured, term.title);
    const auto* after = titled(*again, term.title);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(*after, *before);
  }
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vh
