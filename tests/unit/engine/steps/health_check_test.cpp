#include <gtest/gtest.h>

#include <limits>

#include "engine/steps/executors.h"
#include "tests/fakes/fake_services.h"
#include "tests/unit/support/step_run_harness.h"
#include "tests/unit/support/test_log.h"

namespace vh {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;
using testing::LogCollector;
using testing::StepRunHarness;

LaunchStep healthStep(std::string endpoint, int64_t timeoutSeconds = 0) {
  LaunchStep s;
  s.Step = 1;
  s.Type = "health_check";
  s.Executable = std::move(endpoint);
  s.TimeoutSeconds = timeoutSeconds;
  return s;
}

// The successful-status form the fake's onHttp hook returns.
Result<long> answers(long status) {
  return status;
}

class HealthCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStderr();
    harness.setOnLog(log.sink());
  }
  void TearDown() override { ::testing::internal::GetCapturedStderr(); }

  Result<void> check(std::string endpoint, int64_t timeoutSeconds = 0) {
    return executeHealthCheckStep(harness.run(), healthStep(std::move(endpoint), timeoutSeconds));
  }

  FakePlatform fakes;
  StepRunHarness harness{fakes};
  LogCollector log;
};

TEST_F(HealthCheckTest, HealthyHttpAnswerSucceedsAtOnce) {
  fakes.health.onHttp = [](const std::string&) { return answers(200); };
  ASSERT_TRUE(check("http://127.0.0.1:8080/moved", 3));
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[WorkspaceManager] Initiating health-check polling on endpoint: "
                "http://127.0.0.1:8080/moved (Timeout: 3s)",
                "[WorkspaceManager] Health check succeeded! HTTP GET returned status: 200",
            }));
  // Success on the first attempt means no sleep; each attempt carries its own 1000 ms limit.
  EXPECT_TRUE(fakes.clock.sleeps().empty());
  auto attempts = fakes.health.attempts();
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_EQ(attempts[0].protocol, "http");
  EXPECT_EQ(attempts[0].address, "http://127.0.0.1:8080/moved");
  EXPECT_EQ(attempts[0].limit, 1000ms);
}

TEST_F(HealthCheckTest, HttpSchemeInAnyLetterCaseIsProbedOverHttpUnchanged) {
  fakes.health.onHttp = [](const std::string&) { return answers(200); };
  // The scheme test ignores letter case, yet the address is probed unchanged.
  for (std::string endpoint : {"HTTP://127.0.0.1/ok", "Https://example.org/"}) {
    ASSERT_TRUE(check(endpoint)) << endpoint;
    EXPECT_EQ(fakes.health.attempts().back().address, endpoint);
  }
  EXPECT_EQ(log.count("[WorkspaceManager] Health check succeeded! HTTP GET returned status: 200"),
            2u);
}

TEST_F(HealthCheckTest, StatusesFrom200To399AreHealthy) {
  const std::vector<std::pair<long, bool>> cases = {{199, false}, {200, true},  {302, true},
                                                    {399, true},  {400, false}, {503, false}};
  for (auto [status, healthy] : cases) {
    // A fresh platform per case keeps attempts apart; the one-second limit bounds how long failing
    // statuses poll.
    FakePlatform local;
    StepRunHarness run(local);
    local.health.onHttp = [status](const std::string&) { return answers(status); };
    EXPECT_EQ(bool(executeHealthCheckStep(run.run(), healthStep("http://svc/", 1))), healthy)
        << status;
  }
}

TEST_F(HealthCheckTest, ErrorStatusRetriesEveryHalfSecondUntilTheLimit) {
  fakes.health.onHttp = [](const std::string&) { return answers(404); };
  auto endpoint = "http://127.0.0.1:8080/missing";
  auto r = check(endpoint, 3);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            std::string("health check timeout exceeded for endpoint ") + endpoint);
  // Attempts at 0, 0.5, ... 3.0 s: the deadline is only tested before an attempt.
  EXPECT_EQ(fakes.clock.sleeps(), std::vector<std::chrono::milliseconds>(7, 500ms));
  // Each failed attempt logs its reason once before its sleep, so the count equals the number of
  // sleeps.
  EXPECT_EQ(log.count("[WorkspaceManager] Health check pending... Retrying in 500ms. Reason: "
                      "HTTP status: 404"),
            7u);
}

TEST_F(HealthCheckTest, OtherEndpointsAreProbedOverTcpWithoutTheirPrefix) {
  fakes.health.onTcp = [](const std::string&) -> Result<void> { return {}; };
  for (std::string endpoint :
       {"127.0.0.1:5432", "tcp://127.0.0.1:5432", "TCP://127.0.0.1:5432", "Tcp://127.0.0.1:5432"}) {
    ASSERT_TRUE(check(endpoint)) << endpoint;
    EXPECT_EQ(fakes.health.attempts().back().protocol, "tcp");
    EXPECT_EQ(fakes.health.attempts().back().address, "127.0.0.1:5432");
  }
  EXPECT_EQ(log.count("[WorkspaceManager] Health check succeeded! TCP dial succeeded."), 4u);
  EXPECT_TRUE(fakes.clock.sleeps().empty());
}

TEST_F(HealthCheckTest, UnreachableServicePollsForFifteenSecondsByDefaultLoggingTheReason) {
  fakes.health.onTcp = [](const std::string& address) -> Result<void> {
    return failf("dial tcp {}: connect: Connection refused", address);
  };
  auto endpoint = "tcp://127.0.0.1:1";
  auto r = check(endpoint);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            std::string("health check timeout exceeded for endpoint ") + endpoint);
  EXPECT_EQ(log.lines().front(),
            std::string("[WorkspaceManager] Initiating health-check polling on endpoint: ") +
                endpoint + " (Timeout: 15s)");
  // Thirty-one attempts at 0, 0.5, ... 15 s, each failed one followed by a sleep.
  EXPECT_EQ(fakes.clock.sleeps().size(), 31u);
  EXPECT_EQ(log.count("[WorkspaceManager] Health check pending... Retrying in 500ms. Reason: dial "
                      "tcp 127.0.0.1:1: connect: Connection refused"),
            31u);
}

TEST_F(HealthCheckTest, HugeLimitStillMakesAnAttempt) {
  fakes.health.onTcp = [](const std::string&) -> Result<void> { return {}; };
  // The largest int64 limit must still let the first attempt happen and succeed.
  ASSERT_TRUE(check("127.0.0.1:5432", std::numeric_limits<int64_t>::max()));
}

}  // namespace
}  // namespace vh
