/*
 * Tests addressRefusal, which returns an empty string for an accepted address and a reason
 * otherwise, and OpenURL, which passes only accepted addresses on to the framework.
 */
#include "app/services/open_url.h"

#include <gtest/gtest.h>

#include "tests/fakes/fake_framework.h"

namespace vh {
namespace {

// Accepted are http and https with a host, and mailto, in any letter case, with UTF-8 letters and
// valid percent escapes. Refused are other schemes, a missing or empty host, a non-numeric port,
// spaces, control bytes, the listed non-ASCII sequences, invalid bytes, shell and HTML characters,
// backslashes, and a '%' without two hex digits.
TEST(OpenURLTest, AddressCheck) {
  const char* accepted[] = {
      "https://example.com",
      "http://localhost:3024",
      "https://example.com/search?q=a+b&lang=en#top",
      "https://user@[::1]:8443/path",
      "https://en.wikipedia.org/wiki/Zip_(file_format)",
      "https://example.com/%E2%9C%93",
      "https://example.com/caf\xC3\xA9",
      "mailto:someone@example.com",
      "HTTPS://EXAMPLE.COM",
  };
  const char* refused[] = {
      "",
      "example.com",
      "/etc/passwd",
      "C:/Windows/System32/calc.exe",
      "javascript:alert(1)",
      "JavaScript:alert(1)",
      "vbscript:msgbox",
      "data:text/html,hello",
      "file:///etc/passwd",
      "ftp://example.com/file",
      "https://",
      "http:///path",
      "https:example.com",
      "https://user@/path",
      "https://example.com:80a/",
      "https://example.com/a b",
      "https://example.com/\ta",
      "https://example.com/\x01",
      "https://example.com/\xC2\xA0",
      "https://example.com/\xE2\x80\xA8",
      "https://example.com/\xFF",
      "https://example.com/$(reboot)",
      "https://example.com/`id`",
      "https://example.com/a;rm",
      "https://example.com/a|b",
      "https://example.com/<script>",
      "https://example.com/\"quoted\"",
      "https://example.com/a\\b",
      "https://example.com/100%",
      "https://example.com/%zz",
  };
  for (const char* address : accepted) EXPECT_EQ(addressRefusal(address), "") << address;
  for (const char* address : refused) EXPECT_NE(addressRefusal(address), "") << address;
}

// Refusals are silent: each call still succeeds, and only the manual address reaches openedURLs.
TEST(OpenURLTest, OnlyAcceptedAddressesReachTheBrowserAndTheCallAlwaysSucceeds) {
  testing::FakeFramework framework;
  EXPECT_TRUE(OpenURL(framework, "https://example.com/manual"));
  EXPECT_TRUE(OpenURL(framework, "javascript:alert(1)"));
  EXPECT_TRUE(OpenURL(framework, "file:///etc/passwd"));
  EXPECT_EQ(framework.openedURLs(), std::vector<std::string>{"https://example.com/manual"});
}

}  // namespace
}  // namespace vh
