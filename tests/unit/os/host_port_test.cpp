/*
 * Checks that splitHostPort splits an address into host and port, with brackets around an IPv6
 * host and an empty host allowed. When it cannot split, the error message quotes the address and
 * gives the reason.
 */
#include "os/host_port.h"

#include <gtest/gtest.h>

namespace vh::os {
namespace {

TEST(HostPortTest, AddressesSplitOrSayWhyNot) {
  struct Case {
    std::string address, host, port, error;
  } cases[] = {
      {"127.0.0.1:80", "127.0.0.1", "80", ""},
      {"[::1]:8080", "::1", "8080", ""},
      {":443", "", "443", ""},
      {"localhost", "", "", "address localhost: missing port in address"},
      {"[::1]", "", "", "address [::1]: missing port in address"},
      {"[::1:80", "", "", "address [::1:80: missing ']' in address"},
      {"::1:80", "", "", "address ::1:80: too many colons in address"},
  };
  // An empty error field marks a case that must split. Otherwise the error text must match word
  // for word.
  for (const auto& c : cases) {
    auto split = splitHostPort(c.address);
    if (c.error.empty()) {
      ASSERT_TRUE(split) << c.address;
      EXPECT_EQ(split->host, c.host) << c.address;
      EXPECT_EQ(split->port, c.port) << c.address;
    } else {
      // The assertion stops the case before error() would be read from a successful result.
      ASSERT_FALSE(split) << c.address;
      EXPECT_EQ(split.error().message(), c.error);
    }
  }
}

}  // namespace
}  // namespace vh::os
