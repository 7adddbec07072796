// Connections of ended threads are handed to the next thread that needs one.

#include <gtest/gtest.h>

#include <thread>

#include "os/linux/x11/x_connection.h"
#include "tests/x11/support/x_session.h"

namespace vh::os::x11 {
namespace {

TEST(ThreadConnections, AConnectionTakenOverFromAnEndedThreadCarriesNoErrorOfThatThread) {
  Display* first = nullptr;
  std::thread([&] {
    auto d = threadDisplay("");
    ASSERT_TRUE(d);
    first = *d;
    // Fails on the server after the thread has moved on: no reply, no trap.
    XMapWindow(first, 0x7ffffff);
    XFlush(first);
  }).join();

  Display* second = nullptr;
  bool failed = true;
  std::thread([&] {
    auto d = threadDisplay("");
    ASSERT_TRUE(d);
    second = *d;
    ErrorTrap trap(second);
    XNoOp(second);
    failed = trap.failedAfterSync();
  }).join();
  EXPECT_EQ(second, first);
  EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace vh::os::x11
