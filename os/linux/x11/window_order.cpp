/*
 * Merges a possibly stale stacking order with the client list, keeping stacking order for the
 * clients it lists and appending the rest in client-list order.
 */
#include "os/linux/x11/window_order.h"

#include <unordered_set>

namespace vh::os::x11 {

std::optional<std::vector<unsigned long>> managedOrder(
    const std::optional<std::vector<unsigned long>>& stacking,
    const std::optional<std::vector<unsigned long>>& clients) {
  if (!clients) return stacking;
  if (!stacking) return clients;
  const std::unordered_set<unsigned long> managed(clients->begin(), clients->end());
  std::unordered_set<unsigned long> placed;
  std::vector<unsigned long> order;
  order.reserve(clients->size());
  // Stacking {5,9,7} with clients {7,5,8} gives {5,7,8}, and 9 is dropped.
  for (unsigned long w : *stacking)
    if (managed.count(w) && placed.insert(w).second) order.push_back(w);
  for (unsigned long w : *clients)
    if (placed.insert(w).second) order.push_back(w);
  return order;
}

}  // namespace vh::os::x11
