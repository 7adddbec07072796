#pragma once
// The seam's window handles are numbers; Win32 takes them as HWND.

#include "os/types.h"
#include "os/windows/win32.h"

namespace vh::os::win {

inline HWND toHwnd(WindowHandle window) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(window));
}

inline WindowHandle fromHwnd(HWND window) {
  return static_cast<WindowHandle>(reinterpret_cast<uintptr_t>(window));
}

}  // namespace vh::os::win
