#pragma once
// Text helpers that give log messages their conventional forms: double-quoted strings with
// escapes, lists as "[a b]", durations as "500ms", plus the small string rules shared by the
// engine and the host.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"

namespace vh {

// Double-quoted with backslash escapes; non-printable and invalid UTF-8 bytes escaped the way
// Go's %q does, printable Unicode kept as is.
std::string quote(std::string_view text);

// Items separated by blanks inside square brackets: "[a b]".
std::string listText(const std::vector<std::string>& items);
std::string listText(const std::vector<Error>& errors);

// A duration in the shortest conventional form: "500ms", "1.5s", "2m0s", "0s", "250µs".
std::string durationText(std::chrono::nanoseconds d);

// ASCII and Unicode lower/upper casing of UTF-8 text (simple one-to-one mappings).
// Appends the UTF-8 bytes of one code point.
void appendUtf8(std::string& out, char32_t cp);

std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);

// White space trimming (ASCII and Unicode white space).
std::string_view trimSpace(std::string_view text);
// Trims white space, then strips every double and single quote from both ends.
std::string trimSpaceAndQuotes(std::string_view text);

// Everything after the last '/' or '\\' (the whole text when there is none).
std::string_view fileNameOf(std::string_view path);
// Everything before the last '/' or '\\'; "." when there is no separator.
std::string directoryOf(std::string_view path);

bool containsText(std::string_view haystack, std::string_view needle);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
// Case-insensitive (Unicode simple folding) equality.
bool equalFold(std::string_view a, std::string_view b);

// Length of the valid UTF-8 sequence at the start of the text, or 0 when it is malformed.
size_t validUtf8Prefix(std::string_view text);

// Number of UTF-16 code units the UTF-8 text would take.
size_t utf16Length(std::string_view text);
// Cuts UTF-8 text to at most `units` UTF-16 code units, never splitting a character.
std::string truncateUtf16(std::string_view text, size_t units);

// "{{name}}" placeholders of a catalogue text filled in turn, in one pass: what a value brings
// in is never read as a placeholder; a name without a value stays as written.
std::string fillPlaceholders(std::string text,
                             const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace vh
