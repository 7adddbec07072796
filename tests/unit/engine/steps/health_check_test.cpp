#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <limits>
#include <thread>

#include "engine/manager.h"
#include "engine/steps/executors.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;
using testing::LogCollector;

// An HTTP server on a free loopback port for the length of one test.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fine", "text/plain");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/ok", 302);
      res.set_content("moved to /ok", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // A body that never ends: only a client that stops at the body's start can finish.
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A loopback port that nothing listens on: bound once to pick it, then released.
int closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

LaunchStep healthStep(std::string endpoint, int64_t timeoutSeconds = 0) {
  LaunchStep s;
  s.Step = 1;
  s.Type = "health_check";
  s.Executable = std::move(endpoint);
  s.TimeoutSeconds = timeoutSeconds;
  return s;
}

class HealthCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    manager.SetOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  Result<void> check(std::string endpoint, int64_t timeoutSeconds = 0) {
    return executeHealthCheckStep(manager, healthStep(std::move(endpoint), timeoutSeconds));
  }

  LocalServer server;
  FakePlatform fakes;
  WorkspaceManager manager{fakes.platform()};
  LogCollector log;
};

TEST_F(HealthCheckTest, RedirectToHealthyPageSucceedsAtOnce) {
  ASSERT_TRUE(check(server.url("/moved"), 3));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Initiating health-check polling on endpoint: " +
                    server.url("/moved") + " (Timeout: 3s)",
                "[WorkspaceManager] Health check succeeded! HTTP GET returned status: 200",
            }));
  EXPECT_TRUE(fakes.clock.sleeps().empty());
}

TEST_F(HealthCheckTest, UpperCaseSchemeIsHttp) {
  ASSERT_TRUE(check("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
  EXPECT_TRUE(
      log.contains("[WorkspaceManager] Health check succeeded! HTTP GET returned status: 200"));
}

TEST_F(HealthCheckTest, BodyIsNotRead) {
  ASSERT_TRUE(check(server.url("/endless"), 1));
  EXPECT_TRUE(fakes.clock.sleeps().empty());
}

TEST_F(HealthCheckTest, ErrorStatusRetriesEveryHalfSecondUntilTheLimit) {
  auto endpoint = server.url("/missing");
  auto r = check(endpoint, 3);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "health check timeout exceeded for endpoint " + endpoint);
  // Attempts at 0, 0.5, ... 3.0 s: the deadline is only tested before an attempt.
  EXPECT_EQ(fakes.clock.sleeps(), std::vector<std::chrono::milliseconds>(7, 500ms));
  EXPECT_EQ(log.count("[WorkspaceManager] Health check pending... Retrying in 500ms. Reason: "
                      "HTTP status: 404"),
            7u);
}

TEST_F(HealthCheckTest, ListeningPortAnswersOverTcpWithOrWithoutPrefix) {
  auto address = "127.0.0.1:" + std::to_string(server.port());
  for (const auto& endpoint :
       {address, "tcp://" + address, "TCP://" + address, "Tcp://" + address}) {
    ASSERT_TRUE(check(endpoint)) << endpoint;
  }
  EXPECT_EQ(log.count("[WorkspaceManager] Health check succeeded! TCP dial succeeded."), 4u);
  EXPECT_TRUE(fakes.clock.sleeps().empty());
}

TEST_F(HealthCheckTest, ClosedPortPollsForFifteenSecondsByDefault) {
  auto endpoint = "tcp://127.0.0.1:" + std::to_string(closedPort());
  auto r = check(endpoint);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "health check timeout exceeded for endpoint " + endpoint);
  EXPECT_EQ(log.lines().front(),
            "[WorkspaceManager] Initiating health-check polling on endpoint: " + endpoint +
                " (Timeout: 15s)");
  EXPECT_EQ(fakes.clock.sleeps().size(), 31u);
  EXPECT_GE(log.indexOf("Reason: dial tcp 127.0.0.1:"), 0);
  EXPECT_GE(log.indexOf("connect: Connection refused"), 0);
}

TEST_F(HealthCheckTest, MalformedAddressesFailEveryAttempt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"localhost", "Reason: dial tcp: address localhost: missing port in address"},
      {"tcp://::1:80", "Reason: dial tcp: address ::1:80: too many colons in address"},
      {"no-such-host.invalid:80", "Reason: dial tcp: lookup no-such-host.invalid:80: "},
  };
  for (const auto& [endpoint, reason] : cases) {
    EXPECT_FALSE(check(endpoint, 1)) << endpoint;
    EXPECT_GE(log.indexOf(reason), 0) << reason;
  }
}

TEST_F(HealthCheckTest, HugeLimitStillMakesAnAttempt) {
  ASSERT_TRUE(
      check("127.0.0.1:" + std::to_string(server.port()), std::numeric_limits<int64_t>::max()));
}

}  // namespace
}  // namespace vh
