/*
 * Wraps the registry calls so that a failed LSTATUS becomes an Error with the system's message and
 * text passes between UTF-8 and the API's wide strings. Keys come back owned by OwnedKey; callers
 * pass its raw handle to the value functions.
 */
#include "os/windows/registry.h"

#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"
#include "os/windows/wide_values.h"

namespace vh::os::win {
namespace {

// An LSTATUS is a Win32 error code, so it gets the same message lookup as GetLastError's codes.
std::unexpected<Error> statusError(LSTATUS status) {
  return std::unexpected(windowsError(static_cast<uint32_t>(status)));
}

}  // namespace

Result<OwnedKey> openKey(HKEY root, const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  LSTATUS status = ::RegOpenKeyExW(root, path.c_str(), 0, access, &key);
  if (status != ERROR_SUCCESS) return statusError(status);
  return OwnedKey(key);
}

Result<OwnedKey> createKey(HKEY root, const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  LSTATUS status = ::RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     access, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return statusError(status);
  return OwnedKey(key);
}

Result<void> setDword(HKEY key, const wchar_t* name, uint32_t value) {
  DWORD data = value;
  LSTATUS status =
      ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  if (status != ERROR_SUCCESS) return statusError(status);
  return {};
}

Result<void> setString(HKEY key, const wchar_t* name, std::string_view value) {
  auto wide = toWideString(value);
  if (!wide) return std::unexpected(wide.error());
  // The size counts the terminating NUL, in bytes.
  auto bytes = static_cast<DWORD>((wide->size() + 1) * sizeof(wchar_t));
  // For "ab": 3 units with the NUL, so 6 bytes.
  LSTATUS status =
      ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide->c_str()), bytes);
  if (status != ERROR_SUCCESS) return statusError(status);
  return {};
}

Result<void> deleteValue(HKEY key, const wchar_t* name) {
  LSTATUS status = ::RegDeleteValueW(key, name);
  // ERROR_FILE_NOT_FOUND is what a missing value reports, so deleting twice succeeds.
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return statusError(status);
  return {};
}

Result<std::string> readString(HKEY key, const wchar_t* name) {
  for (;;) {
    DWORD type = 0, bytes = 0;
    // A null buffer asks only for the type and the size in bytes.
    LSTATUS status = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &bytes);
    if (status != ERROR_SUCCESS) return statusError(status);
    if (type != REG_SZ && type != REG_EXPAND_SZ) return fail("unexpected key value type");
    // One unit more than the reported size, so a value stored without a NUL still has room for
    // one.
    std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
    status =
        ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
    // The value grew between the two reads: read it again.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return statusError(status);
    // A 10-byte value holding "C:\x" and its NUL keeps 5 units, then is cut at the NUL to 4.
    data.resize(bytes / sizeof(wchar_t));
    // Stored strings usually end in NUL, but need not.
    if (auto end = data.find(L'\0'); end != std::wstring::npos) data.resize(end);
    return toUtf8(data);
  }
}

Result<std::vector<std::wstring>> subKeyNames(HKEY key) {
  std::vector<std::wstring> names;
  // Key names are at most 255 units.
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    // RegEnumKeyExW overwrites length with the name's length, so it is reset to the buffer size
    // for every index.
    DWORD length = 256;
    LSTATUS status = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return names;
    if (status != ERROR_SUCCESS) return statusError(status);
    // length excludes the NUL, so exactly the name is kept.
    names.emplace_back(name, length);
  }
}

}  // namespace vh::os::win
