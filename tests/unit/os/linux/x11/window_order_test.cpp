/*
 * Checks managedOrder, which merges a stacking order and a client list, either of which may be
 * absent, into one window order. The last entry of that order is the frontmost.
 */
#include "os/linux/x11/window_order.h"

#include <gtest/gtest.h>

namespace vh::os::x11 {
namespace {

using Order = std::optional<std::vector<unsigned long>>;

// Wraps a literal id list as a present order, so cases can set lists beside std::nullopt.
Order ids(std::initializer_list<unsigned long> windows) {
  return std::vector<unsigned long>(windows);
}

struct OrderCase {
  const char* what;
  Order stacking, clients, expected;
};

TEST(ManagedOrder, FollowsWhatTheWindowManagerKeepsUpToDate) {
  // Stacking {2, 1} against clients {1, 2, 3, 4} keeps 2, 1 and appends 3 and 4 in client-list
  // order. Stacking {5, 1, 2} loses 5, which the client list no longer holds. A present but empty
  // client list gives an empty order, not none.
  const OrderCase cases[] = {
      {"a current stacking order wins", ids({3, 1, 2}), ids({1, 2, 3}), ids({3, 1, 2})},
      {"no stacking order: the client list in its order", std::nullopt, ids({1, 2}), ids({1, 2})},
      {"stacking order without a client list", ids({2, 1}), std::nullopt, ids({2, 1})},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
      {"stale: new clients go on top, newest frontmost", ids({2, 1}), ids({1, 2, 3, 4}),
       ids({2, 1, 3, 4})},
      {"stale: closed windows drop out", ids({5, 1, 2}), ids({1, 2}), ids({1, 2})},
      {"deleted with the last window", std::nullopt, ids({}), ids({})},
      {"an empty stacking order beside clients", ids({}), ids({7}), ids({7})},
      {"repeated ids count once", ids({1, 1}), ids({1, 2, 2}), ids({1, 2})},
  };
  for (const auto& c : cases) EXPECT_EQ(managedOrder(c.stacking, c.clients), c.expected) << c.what;
}

}  // namespace
}  // namespace vh::os::x11
