/*
 * Checks an address before it goes to the browser. addressRefusal runs its checks in order and
 * stops at the first reason. characterRefusal walks the text one UTF-8 character at a time,
 * schemeOf reads the scheme, and for http and https hostRefusal inspects the authority. OpenURL
 * writes the reason to standard error or hands the address to the framework.
 */
#include "app/services/open_url.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <fmt/format.h>

#include "base/log.h"
#include "base/text.h"

namespace vh {
namespace {

// Characters a shell gives meaning to that a well-formed address never holds unencoded.
// "&", "(", ")", "*", "!" and "~" are left out: query strings and many real addresses need
// them, and the address reaches the browser as one argument, never through a shell.
constexpr std::string_view kShellMetacharacters = ";|`$<>\"'\\{}^";

// These are compared with the lower-cased scheme, so "JavaScript:" is refused too.
constexpr std::array<std::string_view, 5> kRefusedSchemes = {"javascript", "vbscript", "data",
                                                             "file", "ftp"};

bool isUnicodeSpace(char32_t c) {
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Decodes one UTF-8 sequence of a given length. The lead byte keeps its low 7 - length bits, and
// each continuation byte adds six bits. For C3 A9 (length 2): 0xC3 & 0x1F = 0x03, then (0x03 << 6)
// | 0x29 = 0xE9.
char32_t decodeAt(std::string_view text, size_t at, size_t length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0);
  char32_t c = byte(0) & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (byte(i) & 0x3F);
  return c;
}

// Why a character of the address is not allowed, or empty.
std::string characterRefusal(std::string_view address) {
  for (size_t at = 0; at < address.size();) {
    size_t length = validUtf8Prefix(address.substr(at));
    if (length == 0) return "not valid UTF-8";
    char32_t c = decodeAt(address, at, length);
    if (c == ' ' || isUnicodeSpace(c)) return "contains white space";
    // C1 controls (0x80 to 0x9F) are refused along with the ASCII ones. The plain space was
    // already caught above with its own reason.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return "contains a control character";
    if (c < 0x80 && kShellMetacharacters.find(static_cast<char>(c)) != std::string_view::npos)
      return fmt::format("contains the shell metacharacter {}", static_cast<char>(c));
    // Every '%' must be followed by two hex digits: "%2F" passes, while "%zz" and a trailing
    // "100%" are refused. The test at + 2 < size keeps both digits inside the text.
    if (c == '%') {
      bool hexPair = at + 2 < address.size() &&
                     std::isxdigit(static_cast<unsigned char>(address[at + 1])) &&
                     std::isxdigit(static_cast<unsigned char>(address[at + 2]));
      if (!hexPair) return "invalid percent-encoding";
    }
    at += length;
  }
  return "";
}

// The scheme (lower-cased) when the address starts with one, otherwise empty.
std::string schemeOf(std::string_view address) {
  size_t colon = address.find(':');
  // A leading colon gives no scheme, and the address is then refused like any other without one.
  if (colon == std::string_view::npos || colon == 0) return "";
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(address[i]);
    // The first character must be a letter; later ones may also be digits, '+', '-' or '.'. So
    // "svn+ssh:" gives a scheme, and "1ab:" gives none.
    bool allowed =
        std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!allowed) return "";
  }
  return toLower(address.substr(0, colon));
}

// Why the authority of a web address is unusable, or empty.
std::string hostRefusal(std::string_view rest) {
  if (!startsWith(rest, "//")) return "web address without a host";
  std::string_view authority = rest.substr(2);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority = authority.substr(at + 1);
  std::string_view host = authority, port;
  // A bracketed IPv6 host keeps its brackets and the colons inside them. Only text after ']' may
  // hold the port, and that text must start with ':'.
  if (startsWith(authority, "[")) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return "unclosed IPv6 host";
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return "malformed host";
      port = after.substr(1);
    }
  } else if (size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return "web address without a host";
  if (!std::all_of(port.begin(), port.end(),
                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return "invalid port";
  return "";
}

}  // namespace

std::string addressRefusal(std::string_view address) {
  if (auto refusal = characterRefusal(address); !refusal.empty()) return refusal;
  std::string scheme = schemeOf(address);
  // A one-letter "scheme" is a drive letter ("C:/Windows").
  if (scheme.size() < 2) return "no scheme";
  if (std::find(kRefusedSchemes.begin(), kRefusedSchemes.end(), scheme) != kRefusedSchemes.end())
    return fmt::format("the {} scheme is not allowed", scheme);
  // Adding 1 to the scheme's size skips the colon, leaving "//..." for hostRefusal. Other schemes
  // not on the list, such as mailto, are accepted without a host check.
  if (scheme == "http" || scheme == "https") return hostRefusal(address.substr(scheme.size() + 1));
  return "";
}

Result<void> OpenURL(Framework& framework, const std::string& address) {
  if (std::string refusal = addressRefusal(address); !refusal.empty()) {
    writeStandardErrorLine(fmt::format("OpenURL: refused {}: {}", quote(address), refusal));
    return {};
  }
  framework.openInBrowser(address);
  return {};
}

}  // namespace vh
