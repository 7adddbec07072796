#pragma once
// The case of one letter beyond ASCII, from the platform's own tables (the text helpers map
// ASCII themselves): letter_case_posix.cpp (the C.UTF-8 locale), letter_case_windows.cpp
// (the system's character tables).

namespace vh {

// The code point's simple one-to-one upper (or lower) case form; the code point itself when it
// has none or the platform does not know it.
char32_t mapLetterCase(char32_t cp, bool upper);

}  // namespace vh
