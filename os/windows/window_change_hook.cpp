#include "os/windows/window_change_hook.h"

#include <algorithm>
#include <future>

namespace vh::os::win {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Posted to the thread to set the hooks.
constexpr UINT armMessage = WM_APP + 1;

// The hook whose thread this is: the system calls the event procedure without any context.
thread_local WindowChangeHook* hookOfThisThread = nullptr;

int64_t nowTicks() {
  return SteadyClock::now().time_since_epoch().count();
}

}  // namespace

std::unique_ptr<WindowChangeHook> WindowChangeHook::start(std::chrono::milliseconds quietSpell) {
  std::unique_ptr<WindowChangeHook> hook(new WindowChangeHook(quietSpell));
  std::promise<void> started;
  auto running = started.get_future();
  hook->thread_ = std::thread(
      [self = hook.get(), started = std::move(started)]() mutable { self->run(started); });
  running.get();
  return hook;
}

WindowChangeHook::~WindowChangeHook() {
  if (!thread_.joinable()) return;
  ::PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

uint64_t WindowChangeHook::changes() {
  arm();
  std::lock_guard lock(mu_);
  return changes_;
}

bool WindowChangeHook::waitForChange(uint64_t since, std::chrono::nanoseconds limit) {
  ++waiters_;
  arm();
  bool changed;
  {
    std::unique_lock lock(mu_);
    changed = changed_.wait_for(lock, limit, [&] { return changes_ != since; });
  }
  --waiters_;
  lastQuestion_ = nowTicks();
  return changed;
}

bool WindowChangeHook::listening() {
  return armed_.load();
}

bool WindowChangeHook::arm() {
  lastQuestion_ = nowTicks();
  if (armed_.load()) return true;
  if (unavailable_.load()) return false;
  std::unique_lock lock(mu_);
  if (!armRequested_) {
    armRequested_ = true;
    if (!::PostThreadMessageW(threadId_, armMessage, 0, 0)) {
      armRequested_ = false;
      return false;
    }
  }
  // The hooks are set within microseconds; a thread that does not answer leaves the waits to
  // their own pace.
  changed_.wait_for(lock, std::chrono::seconds(1),
                    [&] { return armed_.load() || unavailable_.load(); });
  return armed_.load();
}

void WindowChangeHook::run(std::promise<void>& started) {
  threadId_ = ::GetCurrentThreadId();
  hookOfThisThread = this;
  MSG message;
  // The thread's message queue exists before anyone posts to it.
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  started.set_value();
  for (;;) {
    DWORD wait = armed_.load() ? disarmIfQuiet() : INFINITE;
    // The notices arrive as the thread reads its messages.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        removeHooks();
        return;
      }
      if (message.hwnd == nullptr && message.message == armMessage) {
        setHooks();
        continue;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

DWORD WindowChangeHook::disarmIfQuiet() {
  // A waiter keeps them; the check comes again a quiet spell later.
  if (waiters_.load() > 0) return static_cast<DWORD>(quietSpell_.count());
  auto quietFor = SteadyClock::duration(nowTicks() - lastQuestion_.load());
  if (quietFor >= quietSpell_) {
    removeHooks();
    return INFINITE;
  }
  auto left = std::chrono::ceil<std::chrono::milliseconds>(quietSpell_ - quietFor);
  return static_cast<DWORD>(std::max<int64_t>(left.count(), 10));
}

void WindowChangeHook::setHooks() {
  if (!armed_.load()) {
    constexpr DWORD flags = WINEVENT_OUTOFCONTEXT;
    // Made or shown (Wine reports only the first); moved or resized, and renamed (adjacent).
    hooks_[0] =
        ::SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, onEvent, 0, 0, flags);
    hooks_[1] = ::SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                  onEvent, 0, 0, flags);
  }
  std::lock_guard lock(mu_);
  armRequested_ = false;
  armed_ = hooks_[0] != nullptr || hooks_[1] != nullptr;
  // Without hooks every wait keeps its own pace; nobody waits for them again.
  unavailable_ = !armed_;
  changed_.notify_all();
}

void WindowChangeHook::removeHooks() {
  for (auto& hook : hooks_) {
    if (hook) ::UnhookWinEvent(hook);
    hook = nullptr;
  }
  armed_ = false;
}

void CALLBACK WindowChangeHook::onEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                        DWORD, DWORD) {
  // Only whole top-level windows: not the pointer, carets, controls or child windows.
  if (object != OBJID_WINDOW || child != CHILDID_SELF || window == nullptr) return;
  if (::GetAncestor(window, GA_ROOT) != window) return;
  WindowChangeHook* hook = hookOfThisThread;
  if (hook == nullptr) return;
  {
    std::lock_guard lock(hook->mu_);
    ++hook->changes_;
  }
  hook->changed_.notify_all();
}

}  // namespace vh::os::win
