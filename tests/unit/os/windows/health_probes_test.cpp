// The probes against a real server on the loopback interface.

#include "os/windows/health_probes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio.hpp>
#include <future>
#include <thread>

namespace vh::os {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using namespace std::chrono_literals;

// An HTTP server on a free loopback port for the length of one test; one connection at a time.
//   /ok          200          /missing     404
//   /hop/N       a redirect to /hop/N-1, /hop/0 is 200
//   /endless     200 with a body that never ends
//   /silent      never answers
//   /trickle     a header line every 50 ms for 10 s
//   /slowhop/N   like /hop/N (to /slowhop/N-1), each answer after 400 ms
class LocalServer {
 public:
  LocalServer() : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    port_ = acceptor_.local_endpoint().port();
    thread_ = std::thread([this] { serve(); });
  }
  ~LocalServer() {
    stopping_ = true;
    // Wakes the accept with a connection of our own.
    boost::system::error_code ignored;
    tcp::socket waker(io_);
    waker.connect(acceptor_.local_endpoint(), ignored);
    thread_.join();
  }
  int port() const { return port_; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve() {
    while (!stopping_) {
      tcp::socket socket(io_);
      boost::system::error_code error;
      acceptor_.accept(socket, error);
      if (error || stopping_) return;
      answer(socket);
    }
  }

  void answer(tcp::socket& socket) {
    boost::system::error_code error;
    asio::streambuf request;
    asio::read_until(socket, request, "\r\n\r\n", error);
    if (error) return;
    std::istream lines(&request);
    std::string method, path;
    lines >> method >> path;
    auto reply = [&](const std::string& text) { asio::write(socket, asio::buffer(text), error); };
    if (path == "/ok" || path == "/hop/0") {
      reply("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\nfine");
    } else if (path == "/missing") {
      reply("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path.starts_with("/hop/") || path.starts_with("/slowhop/")) {
      if (path.starts_with("/slowhop/")) std::this_thread::sleep_for(400ms);
      const std::string route = path.substr(0, path.find('/', 1) + 1);
      int next = std::stoi(path.substr(route.size())) - 1;
      reply(next < 0 ? "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                     : "HTTP/1.1 302 Found\r\nLocation: " + route + std::to_string(next) +
                           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (path == "/endless") {
      reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
      while (!error) reply(chunk);
    } else if (path == "/trickle") {
      // Headers that never end, a line at a time: every single wait for data is short.
      reply("HTTP/1.1 200 OK\r\n");
      for (int line = 0; line < 200 && !error && !stopping_; ++line) {
        std::this_thread::sleep_for(50ms);
        reply("X-Line: " + std::to_string(line) + "\r\n");
      }
    } else if (path == "/silent") {
      while (!stopping_) std::this_thread::sleep_for(10ms);
    }
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  int port_ = 0;
};

// A loopback port that nothing listens on: bound once to pick it, then released.
int closedPort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

constexpr auto limit = 1000ms;

class HealthProbesTest : public ::testing::Test {
 protected:
  LocalServer server;
  WindowsHealthProbes probes;
};

TEST_F(HealthProbesTest, HttpGivesTheFinalStatusAfterUpToTenRedirects) {
  EXPECT_EQ(probes.httpGetStatus(server.url("/ok"), limit), 200);
  EXPECT_EQ(probes.httpGetStatus(server.url("/missing"), limit), 404);
  EXPECT_EQ(probes.httpGetStatus(server.url("/hop/1"), limit), 200);
  EXPECT_EQ(probes.httpGetStatus(server.url("/hop/10"), limit), 200);
  auto tooMany = probes.httpGetStatus(server.url("/hop/11"), limit);
  ASSERT_FALSE(tooMany) << "status " << *tooMany;
  EXPECT_TRUE(tooMany.error().message().starts_with("Get \"" + server.url("/hop/11") + "\": "))
      << tooMany.error().message();
}

TEST_F(HealthProbesTest, HttpSchemeIsMatchedInAnyLetterCaseAndOnlyWebSchemesAreTaken) {
  EXPECT_EQ(
      probes.httpGetStatus("HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok", limit),
      200);
  for (const char* url : {"ftp://127.0.0.1/", "file:///C:/windows/win.ini", "not a url"}) {
    auto refused = probes.httpGetStatus(url, limit);
    ASSERT_FALSE(refused) << url;
    EXPECT_TRUE(refused.error().message().starts_with("Get \"")) << refused.error().message();
  }
}

TEST_F(HealthProbesTest, HttpBodyIsNotRead) {
  // The endless body would outlast the limit if it were read.
  EXPECT_EQ(probes.httpGetStatus(server.url("/endless"), limit), 200);
}

TEST_F(HealthProbesTest, HttpThatNeverAnswersOrNeverEndsItsHeadersFailsAfterTheBudget) {
  for (const char* path : {"/silent", "/trickle"}) {
    auto started = std::chrono::steady_clock::now();
    auto answer = probes.httpGetStatus(server.url(path), 300ms);
    auto waited = std::chrono::steady_clock::now() - started;
    ASSERT_FALSE(answer) << path;
    EXPECT_EQ(answer.error().message(), "Get \"" + server.url(path) + "\": timeout after 300 ms");
    EXPECT_LT(waited, 3s) << path << ": the budget must end the wait";
  }
}

TEST_F(HealthProbesTest, HttpBudgetCoversTheWholeExchangeNotEachStep) {
  // Each answer comes within the budget, the ten of them (4 s) do not.
  auto started = std::chrono::steady_clock::now();
  auto answer = probes.httpGetStatus(server.url("/slowhop/9"), 500ms);
  auto waited = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message(),
            "Get \"" + server.url("/slowhop/9") + "\": timeout after 500 ms");
  EXPECT_LT(waited, 3s);
  // Within a budget that covers them all, the chain ends at its 200 (on a server of its own:
  // the first chain goes on alone).
  LocalServer other;
  EXPECT_EQ(probes.httpGetStatus(other.url("/slowhop/2"), 5s), 200);
}

TEST_F(HealthProbesTest, TcpConnectsToAListeningPortOnly) {
  EXPECT_TRUE(probes.tcpConnect("127.0.0.1:" + std::to_string(server.port()), limit));
  // Windows answers a refused loopback connect only after its retries (about 2 s), so within
  // the limit the reason may be the time as well as the refusal.
  auto address = "127.0.0.1:" + std::to_string(closedPort());
  auto closed = probes.tcpConnect(address, limit);
  ASSERT_FALSE(closed);
  EXPECT_TRUE(closed.error().message().starts_with("dial tcp " + address + ": "))
      << closed.error().message();
}

TEST_F(HealthProbesTest, TcpReportsAddressesThatDoNotSplitOrResolve) {
  auto unsplit = probes.tcpConnect("localhost", limit);
  ASSERT_FALSE(unsplit);
  EXPECT_EQ(unsplit.error().message(), "dial tcp: address localhost: missing port in address");
  auto unknown = probes.tcpConnect("no-such-host.invalid:80", limit);
  ASSERT_FALSE(unknown);
  EXPECT_TRUE(unknown.error().message().starts_with("dial tcp: lookup no-such-host.invalid:80: "))
      << unknown.error().message();
}

TEST_F(HealthProbesTest, TcpNameLookupCountsInsideTheLimit) {
  // A lookup that answers only once the probe has given up: the probe must not wait for it.
  auto released = std::make_shared<std::promise<void>>();
  std::shared_future<void> release = released->get_future().share();
  WindowsHealthProbes stalled([release](const std::string& host, const std::string& port) {
    release.wait_for(20s);
    return resolveHost(host, port);
  });
  auto started = std::chrono::steady_clock::now();
  auto r = stalled.tcpConnect("slow-name.example:80", 200ms);
  auto waited = std::chrono::steady_clock::now() - started;
  released->set_value();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp: lookup slow-name.example:80: i/o timeout");
  EXPECT_LT(waited, 5s);

  // A lookup within the limit still leads to the connection.
  WindowsHealthProbes quick(
      [](const std::string& host, const std::string& port) { return resolveHost(host, port); });
  EXPECT_TRUE(quick.tcpConnect("127.0.0.1:" + std::to_string(server.port()), limit));
}

}  // namespace
}  // namespace vh::os
