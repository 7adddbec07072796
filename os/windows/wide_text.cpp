/*
 * Converts between UTF-8 and UTF-16 with the Win32 code-page functions in two passes: one
 * measures, then one fills a string of that size. The environment reader follows the same
 * measure-then-read order.
 */
#include "os/windows/wide_text.h"

#include <windows.h>

namespace vh::os {

std::wstring toWide(std::string_view text) {
  if (text.empty()) return {};
  // With a null buffer the call returns only the count of wide characters needed.
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string toUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::string environmentVariable(const wchar_t* name) {
  DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  // The first call's size includes the terminator, so the buffer has room for it.
  std::wstring value(size, L'\0');
  DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  // A length below size means the value was read and excludes the terminator; any other result
  // empties the value.
  value.resize(length < size ? length : 0);
  return toUtf8(value);
}

}  // namespace vh::os
