#pragma once
// Kernel handles and registry keys owned by one object and closed with it.

#include <memory>
#include <type_traits>

#include "os/windows/win32.h"

namespace vh::os::win {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
};
// A kernel object handle (process, thread, pipe end, snapshot).
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct KeyCloser {
  void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using OwnedKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// INVALID_HANDLE_VALUE, which some procedures return for failure, owned as nothing.
inline OwnedHandle ownHandle(HANDLE handle) {
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace vh::os::win
