// A workspace whose window step waits for a health check: the real desktop, processes and
// clock, a local HTTP server that becomes healthy on its third request.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "engine/manager.h"
#include "os/linux/x11/desktop.h"
#include "os/linux/health/health_probes.h"
#include "os/linux/freedesktop/launch_conventions.h"
#include "os/linux/process/processes.h"
#include "os/linux/freedesktop/shell.h"
#include "tests/fakes/fake_services.h"
#include "tests/x11/support/x_session.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using namespace x11test;

// Answers 503 twice, then 200.
class WarmingUpServer {
 public:
  // Binds a free loopback port before the listening thread starts, so url() is known immediately.
  // The constructor spins until the server reports it is running, so requests made right after
  // construction are served.
  WarmingUpServer() {
    server_.Get("/health", [this](const httplib::Request&, httplib::Response& res) {
      // requests_ counts every health request. Requests 1 and 2 get 503 "starting"; request 3 and
      // later get 200 "up".
      res.status = ++requests_ <= 2 ? 503 : 200;
      res.set_content(res.status == 200 ? "up" : "starting", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~WarmingUpServer() {
    // stop makes listen_after_bind return, which is what lets the join below finish.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/health"; }
  int requests() const { return requests_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<int> requests_{0};
  int port_ = 0;
};

// Gathers the manager's log lines behind a mutex, because the sink can be called while the test
// thread is reading them.
class LogLines {
 public:
  LogSink sink() {
    return [this](const std::string& line) {
      std::lock_guard lock(mu_);
      lines_.push_back(line);
    };
  }
  // Position of the first line that contains the text, or -1.
  int indexOf(const std::string& text) const {
    std::lock_guard lock(mu_);
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  size_t count(const std::string& text) const {
    std::lock_guard lock(mu_);
    size_t n = 0;
    // The bool from the comparison adds 0 or 1, so each line counts once however often the text
    // appears in it.
    for (const auto& line : lines_) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::string> lines_;
};

TEST(HealthGatedActivation, WindowStepRunsOnceTheServiceAnswersAndItsWindowIsPlaced) {
  WarmingUpServer server;
  os::LinuxDesktop desktop;
  os::LinuxShell shell;
  os::LinuxProcesses processes;
  testing::FakeProbe probe;
  testing::FakeIcons icons;
  testing::FakeHotkeys hotkeys;
  SystemClock clock;
  os::LinuxHealthProbes probes;
  os::LinuxLaunchConventions conventions;
  testing::FakeUserFiles files;
  testing::FakeDockerDesktop docker;
  WorkspaceManager manager({desktop, shell, processes, probe, icons, hotkeys, clock, probes,
                            conventions, files, docker});
  LogLines log;
  manager.SetOnLog(log.sink());

  auto workspace = std::make_shared<Workspace>();
  workspace->WorkspaceID = "gated";
  workspace->Name = "Gated";
  LaunchStep health;
  health.Step = 1;
  health.Type = "health_check";
  health.Executable = server.url();
  health.TimeoutSeconds = 10;
  LaunchStep window;
  window.Step = 2;
  window.Type = "application";
  window.Executable = testWindowProgram();
  window.Arguments = List<std::string>{"--title", "gated window", "--x", "50", "--y", "50"};
  // Monitor 1 is the primary, MAIN, at x 1920.
  window.WindowRules = WindowRules{"gated", 1, 100, 80, 900, 500};
  // The window step is listed before the health step. The expectations below require the health
  // check (Step 1) to succeed before Step 2 starts, so the order comes from Step and not from
  // position in the list.
  workspace->LaunchSequence = List<LaunchStep>{window, health};

  ASSERT_TRUE(manager.ActivateWorkspace(Cancellation::background(), workspace));
  EXPECT_EQ(manager.ActiveWorkspace(), workspace);
  // Exactly three requests: two 503s, then the 200 that ends the check, with no further request
  // after success.
  EXPECT_EQ(server.requests(), 3);
  // One retry message per 503 answer, so two in all.
  EXPECT_EQ(log.count("Health check pending... Retrying in 500ms. Reason: HTTP status: 503"), 2u);
  int healthy = log.indexOf("Health check succeeded! HTTP GET returned status: 200");
  int started = log.indexOf("Step 2: Executing action (Type: application");
  ASSERT_GE(healthy, 0);
  // A missing start line gives -1, which fails this comparison as well.
  EXPECT_LT(healthy, started);

  auto filed = manager.filedProcessIds("gated");
  ASSERT_FALSE(filed.empty());
  // The test takes the first process filed for the workspace to be the window program's.
  Window client = waitForClient(static_cast<pid_t>(filed.front()));
  ASSERT_NE(client, 0u);
  // Monitor 1 starts at x 1920, so the rule's x 100 gives left 2020 and right 2020 + 900 = 2920.
  // The rule's y 80 gives top 80 and bottom 80 + 500 = 580. The program's own --x 50 --y 50 must
  // be overridden by the rule.
  const os::Rect expected{2020, 80, 2920, 580};
  EXPECT_TRUE(waitUntil(
      [&] { return desktop.outerRectangle(client).value_or(os::Rect{}) == expected; }, 10s))
      << "window at " << desktop.outerRectangle(client).value_or(os::Rect{}).Left << ","
      << desktop.outerRectangle(client).value_or(os::Rect{}).Top;

  // Teardown ends the filed window program.
  manager.waitForTasks();
  // After teardown, waits under the 10 s default until no client windows remain.
  ASSERT_TRUE(manager.TeardownActiveWorkspace());
  EXPECT_TRUE(waitUntil([&] { return clientWindows().empty(); }));
}

}  // namespace
}  // namespace vh
