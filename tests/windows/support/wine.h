#pragma once
// Whether a Windows test runs under Wine: Wine's ntdll exports wine_get_version, Windows' does
// not. Tests use it to skip one assertion where Wine is known to differ, never a whole test.

#include <windows.h>

namespace vh::testing {

inline bool runningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace vh::testing
