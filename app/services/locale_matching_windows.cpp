#include <windows.h>

#include <string>

#include "app/services/locale_resolver.h"

namespace vh {

namespace {

// The language subtag in lower case: "pt" of "pt-BR".
std::string languageOf(std::wstring_view name) {
  std::string language;
  for (wchar_t c : name.substr(0, name.find(L'-'))) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    language += static_cast<char>(c);
  }
  return language;
}

}  // namespace

std::string matchSupportedLocale(std::string_view tag) {
  const std::string fallback(kSupportedLocales[0]);
  if (tag.empty() || tag.size() >= LOCALE_NAME_MAX_LENGTH) return fallback;
  std::wstring wide;
  for (char c : tag) {
    if (static_cast<unsigned char>(c) >= 0x80) return fallback;  // a tag is plain ASCII
    wide += static_cast<wchar_t>(c);
  }
  // The system's nearest specific locale: it refuses what names no locale and maps neutral and
  // legacy names to today's ("de" to "de-DE", "iw" to "he-IL"). The supported tag of the same
  // language wins; the supported list has one tag per language.
  wchar_t resolved[LOCALE_NAME_MAX_LENGTH] = {};
  if (ResolveLocaleName(wide.c_str(), resolved, LOCALE_NAME_MAX_LENGTH) == 0 || !resolved[0])
    return fallback;
  std::string language = languageOf(resolved);
  for (std::string_view supported : kSupportedLocales)
    if (languageOf(std::wstring(supported.begin(), supported.end())) == language)
      return std::string(supported);
  return fallback;
}

}  // namespace vh
