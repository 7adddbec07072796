#include "os/linux/x11/hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "os/linux/unique_fd.h"
#include "os/linux/x11/x_connection.h"

namespace vh::os {

using namespace x11;

namespace x11 {

std::optional<KeySym> keysymForKeyName(std::string_view name) {
  auto key = namedKey(name);
  if (!key) return std::nullopt;
  switch (key->row) {
    case KeyRow::Letter:
      return XK_a + key->position;
    case KeyRow::Digit:
      return XK_0 + key->position;
    case KeyRow::FunctionKey:
      return XK_F1 + (key->position - 1);
    case KeyRow::Space:
      return XK_space;
  }
  return std::nullopt;
}

}  // namespace x11

namespace {

// Which modifier bit (Mod1 .. Mod5) carries a key, from the server's modifier map.
unsigned maskOfKey(Display* d, std::initializer_list<KeySym> keysyms) {
  XModifierKeymap* map = XGetModifierMapping(d);
  unsigned mask = 0;
  for (int modifier = 0; modifier < 8 && !mask; ++modifier) {
    for (int i = 0; i < map->max_keypermod && !mask; ++i) {
      KeyCode code = map->modifiermap[modifier * map->max_keypermod + i];
      if (!code) continue;
      KeySym sym = XkbKeycodeToKeysym(d, code, 0, 0);
      for (KeySym wanted : keysyms)
        if (sym == wanted) mask = 1u << modifier;
    }
  }
  XFreeModifiermap(map);
  return mask;
}

unsigned xModifiers(Display* d, HotkeyModifiers modifiers) {
  unsigned mask = 0;
  if (modifiers.has(HotkeyModifier::Alt)) mask |= maskOfKey(d, {XK_Alt_L, XK_Alt_R, XK_Meta_L});
  if (modifiers.has(HotkeyModifier::Control)) mask |= ControlMask;
  if (modifiers.has(HotkeyModifier::Shift)) mask |= ShiftMask;
  if (modifiers.has(HotkeyModifier::Super)) mask |= maskOfKey(d, {XK_Super_L, XK_Super_R});
  return mask;
}

// The key as the messages name it: a character by its code, as they always have (0 for none).
std::string keyCodeText(std::string_view name) {
  if (name.size() > 1) return std::string(name);
  return std::to_string(name.empty() ? 0 : static_cast<unsigned char>(name[0]));
}

// The combination with every state of CapsLock and NumLock, which X counts as modifiers.
std::vector<unsigned> lockVariants(Display* d, unsigned mask) {
  unsigned numLock = maskOfKey(d, {XK_Num_Lock});
  std::vector<unsigned> variants{mask, mask | LockMask};
  if (numLock) {
    variants.push_back(mask | numLock);
    variants.push_back(mask | numLock | LockMask);
  }
  return variants;
}

// Everything the listener thread owns; shared with the registration until both are done.
struct Listener {
  Display* display = nullptr;
  KeyCode code = 0;
  std::vector<unsigned> variants;
  std::function<void()> onPress;
  Pipe wake;  // written once to stop the thread
  std::atomic<bool> stopping{false};

  void ungrabAndClose() {
    for (unsigned v : variants) XUngrabKey(display, code, v, DefaultRootWindow(display));
    closeDisplay(display);
    display = nullptr;
  }
};

void listen(std::shared_ptr<Listener> l) {
  int xfd = ConnectionNumber(l->display);
  while (!l->stopping.load()) {
    // Events already read from the socket are not signalled by poll: drain them first.
    while (!l->stopping.load() && XPending(l->display)) {
      XEvent event;
      XNextEvent(l->display, &event);
      if (event.type == KeyPress) l->onPress();
    }
    if (l->stopping.load()) break;
    pollfd fds[2] = {{xfd, POLLIN, 0}, {l->wake.readEnd.get(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;  // interrupted
    if (fds[1].revents) break;
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) break;  // the session ended
  }
  l->ungrabAndClose();
}

class X11HotkeyRegistration final : public HotkeyRegistration {
 public:
  explicit X11HotkeyRegistration(std::shared_ptr<Listener> listener)
      : listener_(std::move(listener)) {
    // Under the lock: a notice may call Unregister on the new thread straight away.
    std::lock_guard lock(mu_);
    thread_ = std::thread(listen, listener_);
  }
  ~X11HotkeyRegistration() override { Unregister(); }

  void Unregister() override {
    std::lock_guard lock(mu_);
    if (!thread_.joinable()) return;
    listener_->stopping.store(true);
    char byte = 1;
    (void)!write(listener_->wake.writeEnd.get(), &byte, 1);
    finishListenerThread(thread_);
  }

 private:
  std::mutex mu_;
  std::shared_ptr<Listener> listener_;
  std::thread thread_;
};

}  // namespace

X11HotkeyFacility::X11HotkeyFacility(std::string displayName)
    : displayName_(std::move(displayName)) {}

Result<std::unique_ptr<HotkeyRegistration>> X11HotkeyFacility::Register(
    const Hotkey& hotkey, std::function<void()> onPress) {
  auto keysym = keysymForKeyName(hotkey.key);
  if (!keysym) return failf("key code {} has no key on X11", keyCodeText(hotkey.key));
  auto display = openDisplay(displayName_);
  if (!display) return std::unexpected(display.error());

  auto listener = std::make_shared<Listener>();
  listener->display = *display;
  listener->onPress = std::move(onPress);
  listener->code = XKeysymToKeycode(*display, *keysym);
  if (listener->code == 0) {
    closeDisplay(*display);
    return failf("key code {} is not on this keyboard", keyCodeText(hotkey.key));
  }
  listener->variants = lockVariants(*display, xModifiers(*display, hotkey.modifiers));

  ErrorTrap trap(*display);
  Window root = DefaultRootWindow(*display);
  for (unsigned v : listener->variants)
    XGrabKey(*display, listener->code, v, root, False, GrabModeAsync, GrabModeAsync);
  if (trap.failedAfterSync()) {
    // Another client holds the combination (BadAccess); the grabs we did get go with the
    // connection.
    bool taken = trap.errorCode() == BadAccess;
    std::string message = trap.message();
    listener->ungrabAndClose();
    if (taken) return fail("Hot key is already registered.");
    return failf("failed to register the hotkey: {}", message);
  }
  auto wake = openPipe();
  if (!wake) {
    listener->ungrabAndClose();
    return std::unexpected(wake.error());
  }
  listener->wake = std::move(*wake);
  return std::make_unique<X11HotkeyRegistration>(std::move(listener));
}

}  // namespace vh::os
