// The engine's ping against a real named pipe served by the test.

#include "os/windows/docker_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "os/windows/owned_handle.h"
#include "os/windows/win32.h"
#include "tests/windows/support/wine.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using win::OwnedHandle;

// One pipe instance at a name of its own; `answer` is written to the one client it serves
// (nothing: it reads and never answers, until the client gives up).
class FakeEngine {
 public:
  explicit FakeEngine(std::string answer) : answer_(std::move(answer)) {
    static int serial = 0;
    address_ = "//./pipe/vornhall-engine-" + std::to_string(::GetCurrentProcessId()) + "-" +
               std::to_string(++serial);
    std::wstring name(address_.begin(), address_.end());
    for (auto& c : name)
      if (c == L'/') c = L'\\';
    name_ = name;
    pipe_ = win::ownHandle(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                                              4096, 4096, 0, nullptr));
    EXPECT_TRUE(pipe_) << ::GetLastError();
    thread_ = std::thread([this] { serveOne(); });
  }
  ~FakeEngine() {
    // A client of our own ends a wait for a client that never came.
    if (!served_) {
      OwnedHandle waker = win::ownHandle(::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                       0, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    thread_.join();
  }
  const std::string& address() const { return address_; }
  std::string request() {
    thread_.join();
    thread_ = std::thread([] {});
    return request_;
  }

 private:
  void serveOne() {
    if (!::ConnectNamedPipe(pipe_.get(), nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED)
      return;
    served_ = true;
    char buffer[512];
    DWORD got = 0;
    if (::ReadFile(pipe_.get(), buffer, sizeof buffer, &got, nullptr)) request_.assign(buffer, got);
    noteImpersonationLevel();
    if (answer_.empty()) {
      // Holds the pipe open without a word until the client closes its end.
      while (::ReadFile(pipe_.get(), buffer, sizeof buffer, &got, nullptr)) {
      }
    } else {
      DWORD written = 0;
      ::WriteFile(pipe_.get(), answer_.data(), static_cast<DWORD>(answer_.size()), &written,
                  nullptr);
      ::FlushFileBuffers(pipe_.get());
    }
    ::DisconnectNamedPipe(pipe_.get());
  }

  // How far the client lets the engine act as the client.
  void noteImpersonationLevel() {
    if (!::ImpersonateNamedPipeClient(pipe_.get())) return;
    HANDLE token = nullptr;
    if (::OpenThreadToken(::GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) {
      SECURITY_IMPERSONATION_LEVEL level{};
      DWORD size = 0;
      if (::GetTokenInformation(token, TokenImpersonationLevel, &level, sizeof level, &size))
        level_ = level;
      ::CloseHandle(token);
    }
    ::RevertToSelf();
  }

 public:
  std::optional<SECURITY_IMPERSONATION_LEVEL> impersonationLevel() {
    (void)request();
    return level_;
  }

 private:
  std::optional<SECURITY_IMPERSONATION_LEVEL> level_;
  std::string answer_;
  std::string address_;
  std::wstring name_;
  std::string request_;
  std::atomic<bool> served_{false};
  OwnedHandle pipe_;
  std::thread thread_;
};

TEST(DockerEngineTest, OnlyAnEngineThatAnswersItsPingOnThePipeCountsAsRunning) {
  {
    FakeEngine engine("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");
    EXPECT_EQ(engineAnswersAtPipe(engine.address(), 2s), true);
    EXPECT_TRUE(engine.request().starts_with("GET /_ping HTTP/1.0\r\n"));
  }
  {
    FakeEngine starting("HTTP/1.1 500 Internal Server Error\r\n\r\n");
    EXPECT_EQ(engineAnswersAtPipe(starting.address(), 2s), false);
  }
  {
    FakeEngine notAnEngine("SSH-2.0-OpenSSH_9.2\r\n");
    EXPECT_EQ(engineAnswersAtPipe(notAnEngine.address(), 2s), false);
  }
  EXPECT_EQ(engineAnswersAtPipe("//./pipe/vornhall-no-engine-here", 2s), false);
  // A pipe on another machine is left to the docker program.
  EXPECT_EQ(engineAnswersAtPipe("//build-host/pipe/docker_engine", 2s), std::nullopt);
}

TEST(DockerEngineTest, TheEngineMayIdentifyThePingsCallerButNeverActAsIt) {
  FakeEngine engine("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK");
  EXPECT_EQ(engineAnswersAtPipe(engine.address(), 2s), true);
  std::optional<SECURITY_IMPERSONATION_LEVEL> level = engine.impersonationLevel();
  EXPECT_TRUE(level.has_value());
  // Wine's pipes hand the server the level of a client that asked for none, whatever it asked.
  if (!testing::runningUnderWine()) {
    EXPECT_EQ(level, SecurityIdentification);
  }
}

TEST(DockerEngineTest, AnEngineThatNeverAnswersOnThePipeCountsAsNotRunningAtTheLimit) {
  FakeEngine hung("");
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(engineAnswersAtPipe(hung.address(), 200ms), false);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

}  // namespace
}  // namespace vh::os
