#include <algorithm>
#include <cctype>
#include <chrono>

#include "base/text.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

using namespace std::chrono_literals;

// Used when the step's TimeoutSeconds is 0 or negative.
constexpr int64_t defaultLimitSeconds = 15;
constexpr auto attemptLimit = 1000ms;
constexpr auto retryPause = 500ms;

// The prefix is given in lower case.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix) {
  // The size check keeps std::equal from reading past text. Only text is lowered, so the prefix
  // must already be lower case to ever match.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return lower == std::tolower(static_cast<unsigned char>(c));
         });
}

// now + seconds, held at the clock's far end instead of wrapping round for huge limits.
Clock::time_point deadlineAfter(Clock::time_point now, int64_t seconds) {
  // Seconds left before the clock's maximum. A limit of at least that many returns the maximum
  // itself, so now plus seconds never overflows.
  auto room = std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max() - now);
  if (seconds >= room.count()) return Clock::time_point::max();
  return now + std::chrono::seconds(seconds);
}

Result<void> attemptHttp(StepRun& run, const std::string& endpoint) {
  auto status = run.platform.health.httpGetStatus(endpoint, attemptLimit);
  if (!status) return std::unexpected(status.error());
  // Any status from 200 through 399 counts as up. For example, 404 or 503 becomes a failure that
  // the loop retries.
  if (*status < 200 || *status > 399) return failf("HTTP status: {}", *status);
  run.log.logf("Health check succeeded! HTTP GET returned status: {}", *status);
  return {};
}

Result<void> attemptTcp(StepRun& run, const std::string& endpoint) {
  std::string address = hasPrefixIgnoringCase(endpoint, "tcp://") ? endpoint.substr(6) : endpoint;
  auto connected = run.platform.health.tcpConnect(address, attemptLimit);
  if (!connected) return connected;
  run.log.logf("Health check succeeded! TCP dial succeeded.");
  return {};
}

}  // namespace

Result<void> executeHealthCheckStep(StepRun& run, const LaunchStep& step) {
  const std::string& endpoint = step.Executable;
  // For example, TimeoutSeconds 30 gives 30, while 0 or -5 gives 15.
  int64_t limit = step.TimeoutSeconds > 0 ? step.TimeoutSeconds : defaultLimitSeconds;
  run.log.logf("Initiating health-check polling on endpoint: {} (Timeout: {}s)", endpoint, limit);
  bool http =
      hasPrefixIgnoringCase(endpoint, "http://") || hasPrefixIgnoringCase(endpoint, "https://");

  Clock& clock = run.platform.clock;
  auto deadline = deadlineAfter(clock.now(), limit);
  // The deadline is looked at only before an attempt, so there is always at least one.
  while (clock.now() <= deadline) {
    // The HTTP-or-TCP choice is made once, before the loop, so every attempt uses the same kind of
    // probe.
    auto attempt = http ? attemptHttp(run, endpoint) : attemptTcp(run, endpoint);
    if (attempt) return {};
    run.log.logf("Health check pending... Retrying in {}. Reason: {}", durationText(retryPause),
                 attempt.error());
    // The pause and the deadline read the same platform clock, so a replaced clock controls both.
    clock.sleepFor(retryPause);
  }
  return failf("health check timeout exceeded for endpoint {}", endpoint);
}

}  // namespace vh
