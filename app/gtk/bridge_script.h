#pragma once
// The script injected into our page at document start. It defines window.vornhall:
// App.<Operation>(...args) -> Promise, events.on(name, callback), minimise(), quit() and
// startDrag(), all over the "vornhall" message handler.

#include <string>
#include <vector>

namespace vh::gtk {

// The name of the script message handler the page posts to.
inline constexpr const char* kBridgeHandlerName = "vornhall";

// The script text, with one App method per operation name.
std::string bridgeScript(const std::vector<std::string>& operations);

// The expression that hands one event to the page's listeners. Both arguments are JSON texts.
std::string eventDispatchScript(const std::string& nameJson, const std::string& dataJson);

}  // namespace vh::gtk
