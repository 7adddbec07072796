#include "base/letter_case.h"

#include <windows.h>

namespace vh {

char32_t mapLetterCase(char32_t cp, bool upper) {
  // The system maps UTF-16 units; a code point beyond one unit keeps its case.
  if (cp > 0xFFFF) return cp;
  wchar_t w = static_cast<wchar_t>(cp);
  if (upper)
    CharUpperBuffW(&w, 1);
  else
    CharLowerBuffW(&w, 1);
  return w;
}

}  // namespace vh
