/*
 * Picks the interface language: the shell's user locale matched to a supported tag, or the first
 * tag when the shell gives none.
 */
#include "app/services/locale_resolver.h"

#include <algorithm>

namespace vh {

bool isSupportedLocale(std::string_view tag) {
  return std::find(kSupportedLocales.begin(), kSupportedLocales.end(), tag) !=
         kSupportedLocales.end();
}

std::string LocaleResolver::Detect() const {
  auto name = shell_.GetUserLocale();
  if (!name) return std::string(kSupportedLocales[0]);
  return matchSupportedLocale(*name);
}

}  // namespace vh
