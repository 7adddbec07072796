#include "os/linux/x11/x_connection.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"

namespace vh::os::x11 {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

// Recursive: closing a connection under the lock may deliver a last error to the handler.
std::recursive_mutex displaysMutex;
std::set<Display*> ourDisplays;   // guarded by displaysMutex
std::set<Display*> lostDisplays;  // ours whose server went away; guarded by displaysMutex
std::atomic<ErrorHandler> previousHandler{nullptr};
std::atomic<IOErrorHandler> previousIOHandler{nullptr};

thread_local ErrorTrap* activeTrap = nullptr;

// Installs our handler, remembering the handler it replaces, unless it is already the current
// one. Called whenever a connection opens or a trap is set, so a toolkit that installed its own
// handler in between is chained rather than lost.
bool isOurs(Display* display) {
  std::lock_guard lock(displaysMutex);
  return ourDisplays.count(display) > 0;
}

bool isLost(Display* display) {
  std::lock_guard lock(displaysMutex);
  return lostDisplays.count(display) > 0;
}

// Atoms belong to the server and are the same on every connection to it: learnt once per
// process. Keyed by display string and name; forgotten when a server goes away.
std::mutex atomsMutex;
std::map<std::string, Atom> knownAtoms;  // guarded by atomsMutex

void forgetAtoms() {
  std::lock_guard lock(atomsMutex);
  knownAtoms.clear();
}

// A lost server connection (the session ended) makes our calls fail instead of ending the
// program; other connections (the window toolkit's) keep the behaviour their owner chose,
// which ends the program, and the log says why first.
int handleIOError(Display* display) {
  if (isOurs(display)) {
    {
      std::lock_guard lock(displaysMutex);
      lostDisplays.insert(display);
    }
    forgetAtoms();
    return 0;
  }
  writeStandardErrorLine(
      fmt::format("[ERROR] Vornhall lost its connection to the X server {} "
                  "and ends",
                  DisplayString(display)));
  IOErrorHandler previous = previousIOHandler.load();
  return previous ? previous(display) : 0;
}

void ignoreLostConnection(Display*, void*) {}

void installHandler() {
  ErrorHandler current = XSetErrorHandler(handleError);
  if (current != handleError) previousHandler.store(current);
  IOErrorHandler currentIO = XSetIOErrorHandler(handleIOError);
  if (currentIO != handleIOError) previousIOHandler.store(currentIO);
}

// Connections of ended threads, kept for the next thread that needs one: a task that finds and
// places a window would otherwise open a connection and learn its atoms again, several round
// trips before its first move. Guarded by displaysMutex. Never destroyed: the main thread's
// connections come here as the program ends, and they stay open (and reachable) until the
// process is gone.
constexpr size_t keptConnections = 8;
std::vector<std::pair<std::string, Display*>>& idleDisplays =
    *new std::vector<std::pair<std::string, Display*>>();

std::optional<Display*> takeIdleDisplay(const std::string& displayName) {
  std::lock_guard lock(displaysMutex);
  for (auto it = idleDisplays.begin(); it != idleDisplays.end(); ++it) {
    if (it->first != displayName) continue;
    Display* display = it->second;
    idleDisplays.erase(it);
    return display;
  }
  return std::nullopt;
}

// Nothing is sent here: the thread may be ending with the program, after its server.
void keepOrClose(const std::string& displayName, Display* display) {
  std::lock_guard lock(displaysMutex);
  if (!lostDisplays.count(display) && idleDisplays.size() < keptConnections) {
    idleDisplays.emplace_back(displayName, display);
    return;
  }
  closeDisplay(display);
}

// The calling thread's connections, kept for other threads or closed when the thread ends.
struct ThreadConnections {
  std::map<std::string, Display*> byName;
  ~ThreadConnections() {
    for (auto& [name, display] : byName) keepOrClose(name, display);
  }
};

}  // namespace

int handleError(Display* display, XErrorEvent* event) {
  if (!isOurs(display)) {
    ErrorHandler previous = previousHandler.load();
    return previous ? previous(display, event) : 0;
  }
  // Errors on our connections never end the program: a trap records them; without a trap
  // (a window that vanished between two requests) they are dropped.
  for (ErrorTrap* trap = activeTrap; trap; trap = trap->outer_) {
    if (trap->display_ == display) {
      if (trap->code_ == 0) trap->code_ = event->error_code;
      break;
    }
  }
  return 0;
}

Result<Display*> openDisplay(const std::string& displayName) {
  static std::once_flag threadsReady;
  std::call_once(threadsReady, [] { XInitThreads(); });
  installHandler();
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) {
    std::string name = displayName.empty() ? "$DISPLAY" : displayName;
    return failf("cannot open X display {}", name);
  }
  XSetIOErrorExitHandler(display, ignoreLostConnection, nullptr);
  std::lock_guard lock(displaysMutex);
  ourDisplays.insert(display);
  return display;
}

void closeDisplay(Display* display) {
  if (!display) return;
  std::lock_guard lock(displaysMutex);
  XCloseDisplay(display);
  ourDisplays.erase(display);
  lostDisplays.erase(display);
}

std::unique_lock<std::recursive_mutex> lockExtensionState() {
  return std::unique_lock<std::recursive_mutex>(displaysMutex);
}

Result<Display*> threadDisplay(const std::string& displayName) {
  thread_local ThreadConnections connections;
  auto it = connections.byName.find(displayName);
  if (it != connections.byName.end()) {
    if (!isLost(it->second)) return it->second;
    // Its server went away: a fresh connection, or the error that there is none.
    closeDisplay(it->second);
    connections.byName.erase(it);
  }
  if (auto idle = takeIdleDisplay(displayName)) {
    // Errors of the last thread's requests still on their way are read now, with no trap set,
    // so that they cannot land in a trap of this thread.
    XSync(*idle, False);
    if (!isLost(*idle)) {
      connections.byName[displayName] = *idle;
      return *idle;
    }
    closeDisplay(*idle);
  }
  auto display = openDisplay(displayName);
  if (display) connections.byName[displayName] = *display;
  return display;
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(activeTrap) {
  installHandler();
  activeTrap = this;
}

ErrorTrap::~ErrorTrap() {
  activeTrap = outer_;
}

bool ErrorTrap::failedAfterSync() {
  XSync(display_, False);
  return failed();
}

bool ErrorTrap::failed() const {
  return code_ != 0;
}

int ErrorTrap::errorCode() const {
  return code_;
}

std::string ErrorTrap::message() const {
  if (code_ == 0) return {};
  char text[256] = {};
  XGetErrorText(display_, code_, text, sizeof text);
  return text;
}

Atom atom(Display* display, const char* name) {
  std::string key = std::string(DisplayString(display)) + '\n' + name;
  {
    std::lock_guard lock(atomsMutex);
    if (auto it = knownAtoms.find(key); it != knownAtoms.end()) return it->second;
  }
  Atom value = XInternAtom(display, name, False);
  if (value == None) return value;
  std::lock_guard lock(atomsMutex);
  knownAtoms.emplace(std::move(key), value);
  return value;
}

std::optional<std::vector<unsigned long>> longProperty(Display* display, Window window,
                                                       const char* name, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int rc = XGetWindowProperty(display, window, atom(display, name), 0, 1 << 16, False, type,
                              &actualType, &format, &count, &after, &data);
  std::optional<std::vector<unsigned long>> values;
  if (rc == Success && data && actualType == type && format == 32) {
    // Xlib hands 32-bit items back as longs, sign-extended: _NET_WM_DESKTOP's 0xFFFFFFFF would
    // read as all ones.
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.emplace();
    for (unsigned long i = 0; i < count; ++i) values->push_back(items[i] & 0xFFFFFFFFUL);
  }
  if (data) XFree(data);
  return values;
}

std::optional<std::string> byteProperty(Display* display, Window window, const char* name,
                                        Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int rc = XGetWindowProperty(display, window, atom(display, name), 0, 1 << 16, False, type,
                              &actualType, &format, &count, &after, &data);
  std::optional<std::string> value;
  if (rc == Success && data && actualType == type && format == 8)
    value.emplace(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return value;
}

void sendRootMessage(Display* display, Window window, const char* type,
                     std::initializer_list<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(display, type);
  event.xclient.format = 32;
  int i = 0;
  for (long value : data) event.xclient.data.l[i++] = value;
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace vh::os::x11
