#include "os/windows/wide_text.h"

#include "os/windows/win32.h"

namespace vh::os::win {

std::wstring toWideLossy(std::string_view text) {
  if (text.empty()) return {};
  int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0);
  std::wstring wide(static_cast<size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        units);
  return wide;
}

Result<std::wstring> toWide(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return fail("invalid argument");
  return toWideLossy(text);
}

std::string fromWide(std::wstring_view text) {
  if (text.empty()) return {};
  int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        bytes, nullptr, nullptr);
  return narrow;
}

std::filesystem::path utf8Path(std::string_view text) {
  return std::filesystem::path(toWideLossy(text));
}

std::string pathText(const std::filesystem::path& path) {
  return fromWide(path.native());
}

}  // namespace vh::os::win
