/*
 * Maps a code point's case through a C.UTF-8 locale made once on first use; without that locale,
 * every code point comes back unchanged.
 */
#include "base/letter_case.h"

#include <locale.h>
#include <wctype.h>

#include <cwctype>

namespace vh {

char32_t mapLetterCase(char32_t cp, bool upper) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (!utf8) return cp;
  return upper ? towupper_l(static_cast<wint_t>(cp), utf8)
               : towlower_l(static_cast<wint_t>(cp), utf8);
}

}  // namespace vh
