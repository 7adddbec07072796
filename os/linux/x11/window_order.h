#pragma once
// Which windows the window manager manages and in which order, from what it publishes. Window
// managers differ: most keep _NET_CLIENT_LIST_STACKING up to date, some (xfwm4) write it only
// once they have restacked windows and delete it with the last window, some publish only
// _NET_CLIENT_LIST (mapping order), a few publish neither and are read from the windows that
// carry WM_STATE.

#include <optional>
#include <vector>

namespace vh::os::x11 {

// Bottom to top. The stacking order when it lists exactly the managed clients; when it is stale
// (it lacks clients or keeps closed ones), the clients it does list keep its order and the ones
// it lacks go on top in mapping order, the newest frontmost. Without a stacking order, the
// client list in its order; nothing when the window manager publishes neither.
std::optional<std::vector<unsigned long>> managedOrder(
    const std::optional<std::vector<unsigned long>>& stacking,
    const std::optional<std::vector<unsigned long>>& clients);

}  // namespace vh::os::x11
