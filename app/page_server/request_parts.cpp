/*
 * Splits a request target into path and query, pulls a named parameter out of a query or a named
 * cookie out of a Cookie header, and compares a presented token with the secret. Query names and
 * values are percent-decoded, with '+' read as a space, before they are compared or returned.
 * Cookie pairs are only trimmed of spaces, and their names and values are used raw.
 */
#include "app/page_server/request_parts.h"

#include <optional>

namespace vh::page_server {
namespace {

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) &&
               hexDigit(text[i + 2])) {
      // For "%2F" this gives 2*16+15 = 47, which is '/', and i then skips both digits. A malformed
      // escape such as "%zz", or one cut short at the end, falls to the else branch and is copied
      // literally.
      out += static_cast<char>(*hexDigit(text[i + 1]) * 16 + *hexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

Target splitTarget(std::string_view target) {
  auto mark = target.find('?');
  if (mark == std::string_view::npos) return {target, {}};
  return {target.substr(0, mark), target.substr(mark + 1)};
}

std::string queryValue(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    auto end = query.find('&');
    std::string_view pair = query.substr(0, end);
    auto equals = pair.find('=');
    // The name is matched after decoding, so "a%62=1" matches the name "ab". A pair with no '=' is
    // decoded whole as its name.
    if (percentDecoded(pair.substr(0, equals)) == name) {
      return equals == std::string_view::npos ? "" : percentDecoded(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return {};
}

std::string cookieValue(std::string_view cookies, std::string_view name) {
  while (!cookies.empty()) {
    auto end = cookies.find(';');
    std::string_view pair = trimmed(cookies.substr(0, end));
    auto equals = pair.find('=');
    // A pair without '=' is skipped. Names are compared exactly, with no decoding and no case
    // folding.
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      return std::string(pair.substr(equals + 1));
    }
    if (end == std::string_view::npos) break;
    cookies.remove_prefix(end + 1);
  }
  return {};
}

bool sameSecret(std::string_view offered, std::string_view secret) {
  if (secret.empty() || offered.size() != secret.size()) return false;
  // Past the length check, the loop always runs over the whole secret. It ORs each byte's XOR into
  // one value, which stays 0 only when every byte matches.
  unsigned char difference = 0;
  for (size_t i = 0; i < secret.size(); ++i) {
    difference |= static_cast<unsigned char>(offered[i] ^ secret[i]);
  }
  return difference == 0;
}

}  // namespace vh::page_server
