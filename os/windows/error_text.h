#pragma once
// The system's message for a Win32 error code.

#include <windows.h>

#include <string>

namespace vh::os {

// The message in the user's language without the trailing line break; codes of a library's own
// range (WinHTTP's) need that library's module. "error N" when the system has no text.
std::string windowsErrorText(DWORD code, HMODULE module = nullptr);

}  // namespace vh::os
