/*
 * Maps key names and modifiers to Win32 codes and gives each hotkey a thread of its own. Register
 * starts the thread and waits on a promise until listen reports either its thread id or the
 * failure of class registration, window creation or RegisterHotKey; after a failure the thread is
 * joined and the error returned. The registration posts the stop message to that thread id and
 * finishes the thread on Unregister or on destruction, under a mutex.
 */
#include "os/windows/hotkeys.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "os/windows/system_error.h"
#include "os/windows/win32.h"

namespace vh::os {

std::optional<uint32_t> virtualKeyOf(std::string_view name) {
  if (auto key = namedKey(name)) {
    switch (key->row) {
      case KeyRow::Letter:
        // Letters and digits map to their ASCII codes: letter position 2 gives 'C', 0x43.
        return 'A' + key->position;
      case KeyRow::Digit:
        return '0' + key->position;
      case KeyRow::FunctionKey:
        // Function keys count from 1: position 5 gives VK_F1 + 4, which is F5.
        return VK_F1 + (key->position - 1);
      case KeyRow::Space:
        return VK_SPACE;
    }
  }
  if (name.size() > 1) return std::nullopt;
  return name.empty() ? 0u : static_cast<unsigned char>(name[0]);
}

uint32_t modifierBitsOf(HotkeyModifiers modifiers) {
  uint32_t bits = 0;
  if (modifiers.has(HotkeyModifier::Alt)) bits |= MOD_ALT;
  if (modifiers.has(HotkeyModifier::Control)) bits |= MOD_CONTROL;
  if (modifiers.has(HotkeyModifier::Shift)) bits |= MOD_SHIFT;
  if (modifiers.has(HotkeyModifier::Super)) bits |= MOD_WIN;
  return bits;
}

namespace {

constexpr wchar_t windowClassName[] = L"VornhallHotkeyListener";
// The listener asks its own thread to stop with this message.
constexpr UINT stopMessage = WM_APP + 1;
// The identifier of the one hotkey of each listener window.
constexpr int hotkeyId = 1;

// The class of the listener windows, registered once per process.
bool registerWindowClass() {
  // C++ runs a static local's initialiser once even when first calls overlap; a class that already
  // exists counts as registered.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = windowClassName;
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// Runs on the listener thread: registers, reports the outcome, then delivers notices until
// told to stop.
void listen(uint32_t modifiers, uint32_t key, const std::function<void()>& onPress,
            std::promise<Result<DWORD>>& registered) {
  if (!registerWindowClass()) {
    registered.set_value(std::unexpected(win::windowsError(::GetLastError())));
    return;
  }
  HWND window = ::CreateWindowExW(0, windowClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    registered.set_value(std::unexpected(win::windowsError(::GetLastError())));
    return;
  }
  // MOD_NOREPEAT: holding the keys down is one press, not a stream of them.
  if (!::RegisterHotKey(window, hotkeyId, modifiers | MOD_NOREPEAT, key)) {
    Error error = win::windowsError(::GetLastError());
    ::DestroyWindow(window);
    registered.set_value(std::unexpected(std::move(error)));
    return;
  }
  // The thread's message queue exists now (the window made it): a stop request cannot be lost.
  registered.set_value(::GetCurrentThreadId());
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The stop message is posted to the thread, not to a window, so it is checked before
    // dispatching.
    if (message.message == stopMessage) break;
    // Only this window's hotkey calls onPress, and it runs on the listener thread.
    if (message.message == WM_HOTKEY && message.hwnd == window) onPress();
    ::DispatchMessageW(&message);
  }
  ::UnregisterHotKey(window, hotkeyId);
  ::DestroyWindow(window);
}

class WindowsHotkeyRegistration final : public HotkeyRegistration {
 public:
  WindowsHotkeyRegistration(std::thread thread, DWORD threadId)
      : thread_(std::move(thread)), threadId_(threadId) {}
  ~WindowsHotkeyRegistration() override { Unregister(); }

  void Unregister() override {
    std::lock_guard lock(mu_);
    // After an earlier Unregister the thread is no longer joinable, so repeated calls and the
    // destructor do nothing.
    if (!thread_.joinable()) return;
    ::PostThreadMessageW(threadId_, stopMessage, 0, 0);
    finishListenerThread(thread_);
  }

 private:
  std::mutex mu_;
  std::thread thread_;
  const DWORD threadId_;
};

}  // namespace

Result<std::unique_ptr<HotkeyRegistration>> WindowsHotkeyFacility::Register(
    const Hotkey& hotkey, std::function<void()> onPress) {
  auto key = virtualKeyOf(hotkey.key);
  if (!key) return failf("key {} has no key code on Windows", hotkey.key);
  uint32_t modifiers = modifierBitsOf(hotkey.modifiers);
  auto registered = std::make_shared<std::promise<Result<DWORD>>>();
  auto outcome = registered->get_future();
  // The thread keeps its own shared reference to the promise and owns onPress, which it calls for
  // each press.
  std::thread thread([modifiers, key = *key, onPress = std::move(onPress), registered] {
    listen(modifiers, key, onPress, *registered);
  });
  // Blocks until listen sets the promise, which every path of listen does before its message loop.
  auto threadId = outcome.get();
  if (!threadId) {
    thread.join();
    return std::unexpected(threadId.error());
  }
  return std::make_unique<WindowsHotkeyRegistration>(std::move(thread), *threadId);
}

}  // namespace vh::os
