#pragma once
// The registry calls the platform layer makes, with the status code of a failed call as the
// error.

#include <string>
#include <vector>

#include "base/error.h"
#include "os/windows/owned_handle.h"

namespace vh::os::win {

// Opens a key with the access asked for.
Result<OwnedKey> openKey(HKEY root, const std::wstring& path, REGSAM access);
// Opens a key, creating it (and the keys above it) when it is missing.
Result<OwnedKey> createKey(HKEY root, const std::wstring& path, REGSAM access);

Result<void> setDword(HKEY key, const wchar_t* name, uint32_t value);
Result<void> setString(HKEY key, const wchar_t* name, std::string_view value);
// A value that does not exist is no error.
Result<void> deleteValue(HKEY key, const wchar_t* name);
// A REG_SZ or REG_EXPAND_SZ value as stored (references are not expanded).
Result<std::string> readString(HKEY key, const wchar_t* name);
// The names of the key's sub-keys in the registry's enumeration order.
Result<std::vector<std::wstring>> subKeyNames(HKEY key);

}  // namespace vh::os::win
