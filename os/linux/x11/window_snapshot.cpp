#include "os/linux/x11/window_snapshot.h"

#include <X11/Xatom.h>

#include "os/linux/x11/window_order.h"
#include "os/linux/x11/window_properties.h"
#include "os/linux/x11/x_batch.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os::x11 {

namespace {

constexpr uint32_t titleLongs = 1 << 14;  // 64 KiB, far beyond any title
constexpr uint32_t orderLongs = 1 << 16;  // far beyond the windows of any desktop
// How deep a client may sit inside the frames of a reparenting window manager.
constexpr int frameDepth = 3;

bool carriesWmState(Display* d, Window w) {
  Atom wmState = atom(d, "WM_STATE");
  auto state = longProperty(d, w, "WM_STATE", wmState);
  // Withdrawn (0) is a window the window manager no longer manages.
  return state && !state->empty() && (*state)[0] != WithdrawnState;
}

std::vector<Window> childrenOf(Display* d, Window w) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return {};
  std::vector<Window> list(children, children + count);
  if (children) XFree(children);
  return list;
}

// The client window in `w` or the frames below it; 0 when there is none.
Window clientIn(Display* d, Window w, int depth) {
  if (carriesWmState(d, w)) return w;
  if (depth == 0) return 0;
  for (Window child : childrenOf(d, w))
    if (Window client = clientIn(d, child, depth - 1)) return client;
  return 0;
}

// The managed clients bottom to top, in the stacking order of their frames. Slow (a round trip
// per window), and only for window managers that publish no list.
std::vector<unsigned long> clientsByWmState(Display* d) {
  ErrorTrap trap(d);  // windows that go away while they are read
  std::vector<unsigned long> clients;
  for (Window top : childrenOf(d, DefaultRootWindow(d)))
    if (Window client = clientIn(d, top, frameDepth)) clients.push_back(client);
  return clients;
}

}  // namespace

WindowSnapshot::WindowSnapshot(Display* display)
    : display_(display),
      stacking_(atom(display, "_NET_CLIENT_LIST_STACKING")),
      clientList_(atom(display, "_NET_CLIENT_LIST")),
      name_(atom(display, "_NET_WM_NAME")),
      utf8_(atom(display, "UTF8_STRING")),
      pid_(atom(display, "_NET_WM_PID")) {}

bool WindowSnapshot::note(const XPropertyEvent& event) {
  if (event.window == DefaultRootWindow(display_)) {
    if (event.atom != stacking_ && event.atom != clientList_) return false;
    orderStale_ = true;
    return true;
  }
  if (!known_.count(event.window)) return false;
  if (event.atom == name_ || event.atom == XA_WM_NAME) {
    staleTitles_.insert(event.window);
    return true;
  }
  if (event.atom != pid_) return false;
  staleOwners_.insert(event.window);
  return true;
}

bool WindowSnapshot::noteStructure(const XEvent& event) {
  if (!fromWmState_) return false;
  switch (event.type) {
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case DestroyNotify:
      orderStale_ = true;
      return true;
    default:
      return false;
  }
}

void WindowSnapshot::refresh() {
  if (orderStale_) readOrder();
  if (!staleTitles_.empty() || !staleOwners_.empty()) readTitlesAndOwners();
}

std::optional<std::vector<unsigned long>> WindowSnapshot::publishedOrder() {
  xcb_connection_t* c = xcbOf(display_);
  Window root = DefaultRootWindow(display_);
  // Both in one round trip.
  auto stacking = askProperty(c, root, stacking_, XA_WINDOW, orderLongs);
  auto clients = askProperty(c, root, clientList_, XA_WINDOW, orderLongs);
  auto windowsOf = [&](xcb_get_property_cookie_t cookie) {
    auto reply = replyOf(c, cookie, 32);
    if (!reply) return std::optional<std::vector<unsigned long>>();
    auto ids = longsOf(reply);
    return std::optional<std::vector<unsigned long>>(std::in_place, ids.begin(), ids.end());
  };
  auto stackingOrder = windowsOf(stacking);
  return managedOrder(stackingOrder, windowsOf(clients));
}

void WindowSnapshot::readOrder() {
  orderStale_ = false;
  auto order = publishedOrder();
  fromWmState_ = !order;
  if (!order) order = clientsByWmState(display_);
  order_ = std::move(*order);
  std::unordered_map<Window, Known> kept;
  for (Window w : order_) {
    auto it = known_.find(w);
    if (it != known_.end()) {
      kept.insert(*it);
      continue;
    }
    // A window that is gone by now raises an error that our handler drops.
    XSelectInput(display_, w, PropertyChangeMask);
    kept[w];
    staleTitles_.insert(w);
    staleOwners_.insert(w);
  }
  known_ = std::move(kept);
}

void WindowSnapshot::readTitlesAndOwners() {
  // Windows renamed or owned anew and then gone are not read.
  std::erase_if(staleTitles_, [&](Window w) { return !known_.count(w); });
  std::erase_if(staleOwners_, [&](Window w) { return !known_.count(w); });
  xcb_connection_t* c = xcbOf(display_);
  // All requests go out before the first reply is awaited: one round trip for all windows.
  std::vector<std::pair<Window, xcb_get_property_cookie_t>> titles, owners;
  for (Window w : staleTitles_) titles.emplace_back(w, askProperty(c, w, name_, utf8_, titleLongs));
  for (Window w : staleOwners_) owners.emplace_back(w, askProperty(c, w, pid_, XA_CARDINAL, 1));
  staleTitles_.clear();
  staleOwners_.clear();

  std::vector<Window> legacy;
  for (auto& [w, cookie] : titles) {
    auto reply = replyOf(c, cookie, 8);
    known_[w].title = reply ? finishedTitle(bytesOf(*reply)) : std::string();
    if (known_[w].title.empty()) legacy.push_back(w);
  }
  for (auto& [w, cookie] : owners) {
    auto reply = replyOf(c, cookie, 32);
    auto pid = longsOf(reply);
    known_[w].pid = pid.empty() ? 0 : pid.front();
  }
  // Windows with only the old WM_NAME (xterm) in a second batch, when there are any.
  std::vector<std::pair<Window, xcb_get_property_cookie_t>> legacyTitles;
  for (Window w : legacy)
    legacyTitles.emplace_back(w,
                              askProperty(c, w, XA_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, titleLongs));
  for (auto& [w, cookie] : legacyTitles) {
    auto reply = replyOf(c, cookie, 8);
    if (!reply) continue;
    XTextProperty property{static_cast<unsigned char*>(xcb_get_property_value(reply.get())),
                           reply->type, 8, static_cast<unsigned long>(reply->value_len)};
    known_[w].title = finishedTitle(legacyTitle(display_, property));
  }
  // Rare: windows without _NET_WM_PID ask the server one at a time.
  for (auto& [w, cookie] : owners)
    if (known_[w].pid == 0) known_[w].pid = pidFromServer(display_, w);
}

ProcessId WindowSnapshot::ownerOf(Window window) const {
  auto it = known_.find(window);
  return it == known_.end() ? 0 : it->second.pid;
}

std::vector<ListedWindow> WindowSnapshot::windows() const {
  std::vector<ListedWindow> facts;
  facts.reserve(order_.size());
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const Known& k = known_.at(*it);
    ListedWindow window;
    window.handle = *it;
    window.title = k.title;
    window.pid = k.pid;
    facts.push_back(std::move(window));
  }
  return facts;
}

}  // namespace vh::os::x11
