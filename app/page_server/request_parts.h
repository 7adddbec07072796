#pragma once
// The parts of a request the page server reads: the path and query of its target, a query
// parameter, a cookie, and the comparison of a presented token with the real one.

#include <string>
#include <string_view>

namespace vh::page_server {

struct Target {
  std::string_view path;   // "/call/GetSettings"
  std::string_view query;  // "token=..." (without the "?")
};
Target splitTarget(std::string_view target);

// The percent-decoded value of the first parameter of that name, or empty.
std::string queryValue(std::string_view query, std::string_view name);

// The value of the cookie of that name in a Cookie header, or empty.
std::string cookieValue(std::string_view cookies, std::string_view name);

// Equal texts, compared in a time that does not depend on where they differ, so the token
// cannot be guessed one character at a time. An empty secret matches nothing.
bool sameSecret(std::string_view offered, std::string_view secret);

}  // namespace vh::page_server
