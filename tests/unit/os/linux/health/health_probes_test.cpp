// The probes against real servers on the loopback interface.

#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <future>

#include <limits>
#include <thread>

#include "os/linux/health/health_probes.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;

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

constexpr auto limit = std::chrono::milliseconds(1000);

class HealthProbesTest : public ::testing::Test {
 protected:
  LocalServer server;
  LinuxHealthProbes probes;
};

TEST_F(HealthProbesTest, HttpFollowsRedirectsToTheFinalStatus) {
  EXPECT_EQ(probes.httpGetStatus(server.url("/moved"), limit), 200);
  EXPECT_EQ(probes.httpGetStatus(server.url("/missing"), limit), 404);
}

TEST_F(HealthProbesTest, HttpSchemeIsMatchedInAnyLetterCase) {
  EXPECT_EQ(
      probes.httpGetStatus("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", limit),
      200);
}

TEST_F(HealthProbesTest, HttpBodyIsNotRead) {
  // The endless body would outlast the limit if it were read.
  EXPECT_EQ(probes.httpGetStatus(server.url("/endless"), limit), 200);
}

TEST_F(HealthProbesTest, TcpConnectsToAListeningPort) {
  EXPECT_TRUE(probes.tcpConnect("127.0.0.1:" + std::to_string(server.port()), limit));
}

TEST_F(HealthProbesTest, TcpToAClosedPortIsRefused) {
  auto address = "127.0.0.1:" + std::to_string(closedPort());
  auto r = probes.tcpConnect(address, limit);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp " + address + ": connect: Connection refused");
}

TEST_F(HealthProbesTest, MalformedTcpAddressesFailWithTheReason) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"localhost", "dial tcp: address localhost: missing port in address"},
      {"::1:80", "dial tcp: address ::1:80: too many colons in address"},
      {"no-such-host.invalid:80", "dial tcp: lookup no-such-host.invalid:80: "},
  };
  for (const auto& [address, reason] : cases) {
    auto r = probes.tcpConnect(address, limit);
    ASSERT_FALSE(r) << address;
    EXPECT_EQ(r.error().message().rfind(reason, 0), 0u) << r.error().message();
  }
}

TEST_F(HealthProbesTest, TcpNameLookupCountsInsideTheLimit) {
  // A lookup that answers only once the probe has given up: the probe must not wait for it.
  auto released = std::make_shared<std::promise<void>>();
  std::shared_future<void> release = released->get_future().share();
  LinuxHealthProbes stalled([release](const std::string& host, const std::string& port) {
    release.wait_for(std::chrono::seconds(20));
    return resolveHost(host, port);
  });
  auto r = stalled.tcpConnect("slow-name.example:80", std::chrono::milliseconds(200));
  released->set_value();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp: lookup slow-name.example:80: i/o timeout");

  // A lookup within the limit still leads to the connection.
  LinuxHealthProbes quick(
      [](const std::string& host, const std::string& port) { return resolveHost(host, port); });
  EXPECT_TRUE(quick.tcpConnect("127.0.0.1:" + std::to_string(server.port()), limit));
}

}  // namespace
}  // namespace vh::os
