/*
 * Checks dialTcp against a fake dialer: splitting host and port, a lookup bounded by the limit,
 * addresses tried in turn under one deadline, and the text of each failure. The fake's addresses
 * are themselves the connect results, so each case states which attempt fails and how. A record
 * shared with the fake shows what was looked up, what was tried and with which deadline.
 */
#include "os/tcp_dial.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "os/address_lookup.h"

namespace vh::os {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Connect error codes the fake returns for its addresses, alongside FakeDialer::timedOut (110),
// which dialTcp reports as running out of time.
constexpr int refused = 111, unreachable = 113;

// What the fake sockets were asked.
struct DialRecord {
  // Each lookup's host and port, to check the split.
  std::vector<std::pair<std::string, std::string>> lookups;
  std::vector<int> tried;  // the addresses, in the order they were tried
  // The deadline each connect was given, to show they all share one.
  std::vector<SteadyClock::time_point> deadlines;
};

// The fake answers at once; the lookup still runs on a thread of its own, which a loaded
// machine or Wine may start late, so a limit the tests do not test is ample.
constexpr auto ampleLimit = 30s;

// Sockets whose addresses are the error codes a connect to them gives (0 connects).
struct FakeDialer {
  static constexpr int timedOut = 110;
  // A replaceable callable; dialerOf sets it to record the lookup and return fixed addresses, and
  // a test can swap in a failing or stalled lookup.
  HostResolverOf<std::vector<int>> resolve;
  // Shared so that copies of the dialer, and the resolve callable that may run on the lookup
  // thread, write to the one record the test reads afterwards.
  std::shared_ptr<DialRecord> record = std::make_shared<DialRecord>();

  // The address itself is the connect result: 0 connects and any other value is that attempt's
  // error.
  int connectBefore(int address, SteadyClock::time_point deadline) const {
    record->tried.push_back(address);
    record->deadlines.push_back(deadline);
    return address;
  }
  // Gives the "error 111" form seen in the expected failure texts.
  std::string errorText(int error) const { return "error " + std::to_string(error); }
};

FakeDialer dialerOf(std::vector<int> addresses) {
  FakeDialer dialer;
  // The lambda holds its own copy of the addresses and of the record pointer, so it stays valid
  // after dialerOf returns.
  dialer.resolve = [addresses, record = dialer.record](const std::string& host,
                                                       const std::string& port) {
    record->lookups.emplace_back(host, port);
    return Result<std::vector<int>>(addresses);
  };
  return dialer;
}

TEST(TcpDialTest, AddressesAreTriedInTurnAndTheFirstFailureIsReported) {
  // Trying stops at the first connect or at a timeout, and the failure reported is the first one
  // met. So {refused, timedOut, 0} tries two addresses, never reaches 0, and reports error 111
  // rather than a timeout.
  struct Case {
    const char* what;
    std::vector<int> addresses;
    std::string failure;  // empty when the dial connects
    std::vector<int> tried;
  } cases[] = {
      {"the first address answers", {0, refused}, "", {0}},
      {"a refused address is passed over", {refused, 0}, "", {refused, 0}},
      {"every address fails",
       {refused, unreachable},
       "dial tcp host:80: connect: error 111",
       {refused, unreachable}},
      {"the time runs out",
       {FakeDialer::timedOut, 0},
       "dial tcp host:80: i/o timeout",
       {FakeDialer::timedOut}},
      {"the time runs out after a refusal",
       {refused, FakeDialer::timedOut, 0},
       "dial tcp host:80: connect: error 111",
       {refused, FakeDialer::timedOut}},
  };
  for (const auto& c : cases) {
    auto dialer = dialerOf(c.addresses);
    auto dialed = dialTcp(dialer, "host:80", ampleLimit);
    if (c.failure.empty()) {
      EXPECT_TRUE(dialed) << c.what << ": " << dialed.error().message();
    } else {
      ASSERT_FALSE(dialed) << c.what;
      EXPECT_EQ(dialed.error().message(), c.failure) << c.what;
    }
    EXPECT_EQ(dialer.record->tried, c.tried) << c.what;
  }
}

TEST(TcpDialTest, OneLimitCoversEveryAttempt) {
  auto dialer = dialerOf({refused, unreachable, 0});
  auto before = SteadyClock::now();
  // The deadline is fixed once before the first connect, between before + 5 s and after + 5 s. All
  // three attempts get that same value, so the limit is not restarted for each address.
  ASSERT_TRUE(dialTcp(dialer, "host:80", 5s));
  auto after = SteadyClock::now();
  const auto& deadlines = dialer.record->deadlines;
  ASSERT_EQ(deadlines.size(), 3u);
  EXPECT_GE(deadlines[0], before + 5s);
  EXPECT_LE(deadlines[0], after + 5s);
  EXPECT_EQ(deadlines[1], deadlines[0]);
  EXPECT_EQ(deadlines[2], deadlines[0]);
}

TEST(TcpDialTest, TheLookupIsAskedForTheSplitHostAndPort) {
  for (auto [address, host, port] :
       {std::tuple{"127.0.0.1:80", "127.0.0.1", "80"}, std::tuple{"[::1]:8080", "::1", "8080"}}) {
    auto dialer = dialerOf({0});
    ASSERT_TRUE(dialTcp(dialer, address, ampleLimit)) << address;
    ASSERT_EQ(dialer.record->lookups.size(), 1u) << address;
    EXPECT_EQ(dialer.record->lookups[0].first, host);
    EXPECT_EQ(dialer.record->lookups[0].second, port);
  }
}

TEST(TcpDialTest, AnAddressThatDoesNotSplitOrResolveFailsBeforeAnyConnect) {
  auto unsplit = dialerOf({0});
  // With no port the address cannot be split, and the error comes before any lookup.
  auto r = dialTcp(unsplit, "localhost", ampleLimit);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp: address localhost: missing port in address");
  EXPECT_TRUE(unsplit.record->lookups.empty());

  FakeDialer unknown;
  // A lookup error is prefixed with the whole address, and no address is dialled.
  unknown.resolve = [](const std::string&, const std::string&) -> Result<std::vector<int>> {
    return fail("no such host");
  };
  r = dialTcp(unknown, "nowhere.invalid:80", ampleLimit);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp: lookup nowhere.invalid:80: no such host");
  EXPECT_TRUE(unknown.record->tried.empty());
}

TEST(TcpDialTest, ALookupThatOutlivesTheLimitIsNotWaitedFor) {
  // The lookup blocks on a shared future for up to 20 s. Setting the promise once the dial has
  // returned lets that stranded lookup end at once instead of waiting out its time.
  auto released = std::make_shared<std::promise<void>>();
  std::shared_future<void> release = released->get_future().share();
  FakeDialer stalled;
  stalled.resolve = [release](const std::string&, const std::string&) {
    release.wait_for(20s);
    return Result<std::vector<int>>(std::vector<int>{0});
  };
  auto started = SteadyClock::now();
  // With a 100 ms limit dialTcp returns a lookup timeout without waiting for the blocked lookup,
  // well within 5 s, and no connect is tried.
  auto r = dialTcp(stalled, "slow-name.example:80", 100ms);
  auto waited = SteadyClock::now() - started;
  released->set_value();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "dial tcp: lookup slow-name.example:80: i/o timeout");
  EXPECT_LT(waited, 5s);
  EXPECT_TRUE(stalled.record->tried.empty());
}

}  // namespace
}  // namespace vh::os
