#pragma once
// The user-interface languages and the choice of one from the operating system's locale.

#include <array>
#include <string>
#include <string_view>

#include "os/shell.h"

namespace vh {

// In this order; the first is the fallback.
inline constexpr std::array<std::string_view, 6> kSupportedLocales = {"en", "es", "pt-BR",
                                                                      "nl", "de", "pl"};

// True when the text equals one of the supported tags exactly (letter case counts).
bool isSupportedLocale(std::string_view tag);

// The supported tag that best matches a BCP 47 tag by the CLDR language-matching data ("de-AT"
// gives "de", "pt-PT" gives "pt-BR"); "en" when nothing matches or the tag does not parse.
std::string matchSupportedLocale(std::string_view tag);

class LocaleResolver {
 public:
  explicit LocaleResolver(os::Shell& shell) : shell_(shell) {}
  // The supported tag for the user's default locale; "en" when the platform cannot tell.
  std::string Detect() const;

 private:
  os::Shell& shell_;
};

}  // namespace vh
