#pragma once
// A program without a console window still answers on standard output: redirected output (as
// tests read it) is used as it is, and a start from a console writes to that console.

#include <string_view>

namespace vh::windows {

// Call once at start, before anything is printed.
void connectStandardOutput();

// Writes the text to standard output or standard error and flushes it; any thread.
void printOut(std::string_view text);
void printError(std::string_view text);

}  // namespace vh::windows
