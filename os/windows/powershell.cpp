#include "os/windows/powershell.h"

#include <array>

namespace vh::os::win {

std::string powerShellLiteral(std::string_view text) {
  // U+2018, U+2019, U+201A, U+201B in UTF-8.
  constexpr std::array<std::string_view, 4> typographic = {"\xE2\x80\x98", "\xE2\x80\x99",
                                                           "\xE2\x80\x9A", "\xE2\x80\x9B"};
  std::string literal = "'";
  for (size_t i = 0; i < text.size();) {
    std::string_view quoteChar = text[i] == '\'' ? text.substr(i, 1) : std::string_view();
    for (auto candidate : typographic)
      if (text.substr(i).starts_with(candidate)) quoteChar = candidate;
    if (quoteChar.empty()) {
      literal += text[i++];
      continue;
    }
    literal.append(quoteChar).append(quoteChar);
    i += quoteChar.size();
  }
  literal += '\'';
  return literal;
}

Result<void> runPowerShell(Processes& processes, std::string command) {
  StartOptions options;
  options.program = "powershell";
  options.arguments = {"-NoProfile", "-NonInteractive", "-Command", std::move(command)};
  // No console at all: with Windows Terminal as the default terminal a hidden window alone may
  // still show one.
  options.noConsoleWindow = true;
  options.hiddenWindow = true;
  auto done = runToEnd(processes, options);
  if (!done) return std::unexpected(done.error());
  if (!done->success()) return fail(done->failureText());
  return {};
}

}  // namespace vh::os::win
