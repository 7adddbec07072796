/*
 * Checks which addresses may be given to the browser: an empty refusal means the address is
 * opened.
 */
#include "app/page_shell/browser_address.h"

#include <gtest/gtest.h>

namespace vh::page {
namespace {

TEST(BrowserAddress, WebAddressesWithAHostAreOpened) {
  // Both http and https with a host pass in any letter case, with user, port, query or fragment,
  // and so do the mailto and steam schemes.
  for (const char* address :
       {"https://vornhall.example/kestrelo-manual", "http://localhost:8080/x?y=1#top",
        "HTTPS://EXAMPLE.COM", "https://user@example.com:8443/", "mailto:someone@example.com",
        "steam://rungameid/570"}) {
    EXPECT_EQ(browserAddressRefusal(address), "") << address;
  }
}

TEST(BrowserAddress, DangerousOrMalformedAddressesAreRefused) {
  // Refused are script, data, file and ftp schemes, a missing scheme or host, whitespace, shell
  // characters such as ; $ ` & |, a scheme starting with a digit, and the empty string.
  for (const char* address :
       {"javascript:alert(1)", "JavaScript:void", "data:text/html,hi", "file:///etc/passwd",
        "ftp://example.com/", "example.com", "://example.com", "https://", "https:///path",
        "http://:80/", "https://example.com/a b", "https://example.com/\n",
        "https://example.com/;rm", "https://example.com/$(id)", "https://example.com/`id`",
        "https://example.com/?a=1&b=2", "https://example.com/|x", "1http://example.com", ""}) {
    EXPECT_NE(browserAddressRefusal(address), "") << address;
  }
}

}  // namespace
}  // namespace vh::page
