/*
 * Pins down how the page server takes a request apart. The target splits at its first question
 * mark. Query and cookie values are found only under their exact name, and the first match wins. A
 * secret matches only when it is the whole expected text.
 */
#include "app/page_server/request_parts.h"

#include <gtest/gtest.h>

namespace vh::page_server {
namespace {

TEST(RequestParts, TargetsSplitIntoPathAndQuery) {
  EXPECT_EQ(splitTarget("/call/Echo").path, "/call/Echo");
  EXPECT_EQ(splitTarget("/call/Echo").query, "");
  // Only the first question mark splits the target, so later ones stay inside the query value.
  EXPECT_EQ(splitTarget("/?token=a?b").path, "/");
  EXPECT_EQ(splitTarget("/?token=a?b").query, "token=a?b");
}

TEST(RequestParts, QueryValuesAreFoundByWholeNameAndDecoded) {
  struct Case {
    const char* query;
    const char* value;
  } cases[] = {
      {"token=abc", "abc"},
      {"x=1&token=abc&token=def", "abc"},
      {"mytoken=abc&token=def", "def"},
      {"token=a%2Fb+c", "a/b c"},
      {"to%6Ben=abc", "abc"},
      {"token=%zz%4", "%zz%4"},  // broken escapes are kept as they are
      {"token", ""},
      {"", ""},
  };
  // Names are percent-decoded before they are compared, so an escaped name still matches. A name
  // that only ends in "token" does not match, and a bare name without '=' gives an empty value.
  for (const auto& c : cases) EXPECT_EQ(queryValue(c.query, "token"), c.value) << c.query;
}

TEST(RequestParts, CookiesAreFoundByWholeName) {
  struct Case {
    const char* header;
    const char* value;
  } cases[] = {
      {"vornhall_token=abc", "abc"},
      {"theme=dark; vornhall_token=abc; lang=de", "abc"},
      {"xvornhall_token=evil; vornhall_token=abc", "abc"},
      {"xvornhall_token=evil", ""},
      {"vornhall_token", ""},
      {"", ""},
  };
  // A cookie whose name merely ends in the wanted name is passed over, even when it comes first.
  for (const auto& c : cases)
    EXPECT_EQ(cookieValue(c.header, "vornhall_token"), c.value) << c.header;
}

TEST(RequestParts, OnlyTheWholeSecretMatches) {
  EXPECT_TRUE(sameSecret("0123abcd", "0123abcd"));
  for (const char* offered : {"0123abc", "0123abcde", "0123abce", "", "1123abcd"}) {
    EXPECT_FALSE(sameSecret(offered, "0123abcd")) << offered;
  }
  // Two empty texts do not match either, so an empty expected secret admits nothing, not even an
  // empty offer.
  EXPECT_FALSE(sameSecret("", ""));
}

}  // namespace
}  // namespace vh::page_server
