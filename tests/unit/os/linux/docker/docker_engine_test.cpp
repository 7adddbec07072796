/*
 * Checks engineAnswersAt against FakeEngine, a Unix socket that serves one connection on a thread
 * of its own. The fake records the first bytes a client sends, then either writes a fixed answer
 * or stays silent. The tests cover a healthy engine, an engine still starting, a non-engine, a
 * missing socket and one that never answers.
 */
#include "os/linux/docker/docker_engine.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "os/linux/unique_fd.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;

// A listener on a socket in a folder of its own; `answer` is what it writes to every client
// (nothing: it reads and never answers).
class FakeEngine {
 public:
  // bind and listen failures are reported as test failures but do not stop construction, so the
  // test goes on and fails at the ping.
  explicit FakeEngine(std::string answer) : answer_(std::move(answer)) {
    // mkdtemp fills in the X's in place, so the name must be a writable array rather than a string
    // literal.
    char folder[] = "/tmp/vornhall-engine-XXXXXX";
    folder_ = mkdtemp(folder);
    path_ = folder_ + "/docker.sock";
    listener_.reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit in sun_path; a short folder under /tmp does.
    std::strcpy(address.sun_path, path_.c_str());
    EXPECT_EQ(::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(listener_.get(), 4), 0);
    thread_ = std::thread([this] { serveOne(); });
  }
  // Shutting down the listener lets a thread still waiting in accept4 return, so join does not
  // hang when no client ever connected.
  ~FakeEngine() {
    ::shutdown(listener_.get(), SHUT_RDWR);
    thread_.join();
    std::filesystem::remove_all(folder_);
  }
  const std::string& path() const { return path_; }
  // Joining first means request_ is fully written before it is read. The empty thread left in its
  // place gives the destructor a thread it can still join.
  std::string request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  // Serves exactly one client, and keeps only what the first recv returns as the request, at most
  // 512 bytes.
  void serveOne() {
    UniqueFd client(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!client) return;
    char buffer[512];
    ssize_t got = ::recv(client.get(), buffer, sizeof buffer, 0);
    if (got > 0) request_.assign(buffer, static_cast<size_t>(got));
    // An empty answer selects the hung engine: the request is read and nothing is ever written
    // back.
    if (answer_.empty()) {
      // Holds the connection open without a word until the client gives up.
      while (::recv(client.get(), buffer, sizeof buffer, 0) > 0) {
      }
      return;
    }
    (void)::send(client.get(), answer_.data(), answer_.size(), MSG_NOSIGNAL);
  }

  std::string answer_;
  std::string folder_;
  std::string path_;
  std::string request_;
  UniqueFd listener_;
  std::thread thread_;
};

// Only the 200 answer counts as running, and the client must have sent an HTTP/1.0 GET of /_ping.
// A 500, an SSH banner and a socket that does not exist all count as not running.
TEST(DockerEngineTest, OnlyAnEngineThatAnswersItsPingCountsAsRunning) {
  {
    FakeEngine engine("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");
    EXPECT_TRUE(engineAnswersAt(engine.path(), 2s));
    EXPECT_TRUE(engine.request().starts_with("GET /_ping HTTP/1.0\r\n"));
  }
  {
    FakeEngine starting("HTTP/1.1 500 Internal Server Error\r\n\r\n");
    EXPECT_FALSE(engineAnswersAt(starting.path(), 2s));
  }
  {
    FakeEngine notAnEngine("SSH-2.0-OpenSSH_9.2\r\n");
    EXPECT_FALSE(engineAnswersAt(notAnEngine.path(), 2s));
  }
  EXPECT_FALSE(engineAnswersAt("/nonexistent/vornhall/docker.sock", 2s));
}

// The five-second bound is far above the 200 ms limit, so it only catches a wait that ignores the
// limit.
TEST(DockerEngineTest, AnEngineThatNeverAnswersCountsAsNotRunningAtTheLimit) {
  FakeEngine hung("");
  auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(engineAnswersAt(hung.path(), 200ms));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

}  // namespace
}  // namespace vh::os
