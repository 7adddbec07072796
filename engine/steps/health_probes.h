#pragma once
// One attempt of a health check: an HTTP GET or a TCP connect, each bounded in time.

#include <chrono>
#include <string>

#include "base/error.h"

namespace vh {

// Sends a GET for the address, following up to 10 redirects and verifying certificates, all
// within the budget. The response body is never read. Gives the final status, or the reason the
// exchange failed.
Result<long> httpGetStatus(const std::string& url, std::chrono::milliseconds budget);

// Opens a TCP connection to "host:port" ("[v6 address]:port" for IPv6 literals) within the
// limit and closes it again; no data is sent.
Result<void> tcpConnect(const std::string& address, std::chrono::milliseconds limit);

}  // namespace vh
