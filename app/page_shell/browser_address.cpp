/*
 * Decides whether an address may go to the default browser and returns an empty text to allow it,
 * or else the reason it is refused. Characters are checked first, then the form of the scheme,
 * then a list of refused schemes compared case-insensitively. Last, http and https addresses must
 * carry a host.
 */
#include "app/page_shell/browser_address.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vh::page {
namespace {

bool isSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The host part of "//host[:port]/..." after the scheme, without user information or port.
std::string_view hostOf(std::string_view rest) {
  if (!rest.starts_with("//")) return {};
  rest.remove_prefix(2);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
  // For "//user@[::1]:80/x", the cut at '/' leaves "user@[::1]:80" and the '@' cut leaves
  // "[::1]:80". A bracketed host skips the port cut and keeps its port, so it is never empty here.
  if (!rest.starts_with('[')) rest = rest.substr(0, rest.find(':'));
  return rest;
}

}  // namespace

std::string browserAddressRefusal(std::string_view address) {
  static constexpr std::string_view kShellMetacharacters = ";|&$`<>(){}\\\"'";
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7f) return "control character in address";
    if (std::isspace(c)) return "white space in address";
    if (kShellMetacharacters.find(static_cast<char>(c)) != std::string_view::npos) {
      return "shell metacharacter in address";
    }
  }
  auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return "address has no scheme";
  std::string_view scheme = address.substr(0, colon);
  // The scheme must begin with a letter and then hold only letters, digits, '+', '-' or '.'. So
  // "mailto:x" passes and "1a:x" does not.
  if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
      !std::all_of(scheme.begin(), scheme.end(), isSchemeChar)) {
    return "address does not parse";
  }
  static constexpr std::array<std::string_view, 4> kRefusedSchemes{"javascript", "data", "file",
                                                                   "ftp"};
  std::string name = lower(scheme);
  if (std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), name) != kRefusedSchemes.end()) {
    return "scheme " + name + " is not allowed";
  }
  // For "http:/x", hostOf gets "/x", which lacks "//", so the host is empty and the address is
  // refused.
  if ((name == "http" || name == "https") && hostOf(address.substr(colon + 1)).empty()) {
    return "web address without a host";
  }
  return {};
}

}  // namespace vh::page
