#include "os/linux/kwin/kwin_scripts.h"

#include <gtest/gtest.h>

#include <string>

namespace vh::os::kwin {
namespace {

constexpr std::string_view head = "var request = ";

// The data literal of a script: the text between "var request = " and the first ";\n".
std::string literalOf(const std::string& script) {
  EXPECT_EQ(script.rfind(head, 0), 0u);
  auto end = script.find(";\n");
  return script.substr(head.size(), end - head.size());
}

// A title reaches KWin only inside the JSON literal: the literal reads back as exactly the data
// it was made from, it is plain ASCII (no line or paragraph separator can end it), and the
// script after it is the fixed text whatever the title.
TEST(KWinScripts, HostileTitlesStayInsideTheDataLiteral) {
  const std::string quietScript =
      scriptText(scripts::placeOnArrival, {"svc", "/p", "t"}, {{"title", "plain"}});
  const std::string fixedTail = quietScript.substr(quietScript.find(";\n"));
  const std::vector<std::string> titles = {
      R"(a "quoted" title)",
      R"(back\slash\)",
      R"("; workspace.clientList()[0].closeWindow(); ")",
      "'}); callDBus(\"x\"); ({'",
      "line\nbreak\rand\ttab",
      "separators \xE2\x80\xA8 and \xE2\x80\xA9",
      "*/ // <!-- </script>",
      std::string("nul\0inside", 10),
      "[brackets], {braces}; semicolons, commas",
      "caf\xC3\xA9 \xF0\x9F\x98\x80",
  };
  for (const auto& title : titles) {
    SCOPED_TRACE(title);
    nlohmann::json data = {{"title", title}, {"pid", 42}};
    std::string script = scriptText(scripts::placeOnArrival, {"svc", "/p", "t"}, data);
    std::string literal = literalOf(script);
    for (unsigned char c : literal) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
    auto read = nlohmann::json::parse(literal);
    EXPECT_EQ(read["title"], title);
    EXPECT_EQ(read["pid"], 42);
    EXPECT_EQ(script.substr(script.find(";\n")), fixedTail);
  }
}

TEST(KWinScripts, TheReportAddressTravelsWithTheDataAndOverridesIt) {
  std::string script = scriptText(scripts::place, {":1.7", "/org/vornhall/KWinReports", "tok"},
                                  {{"id", "{abc}"}, {"token", "forged"}});
  auto read = nlohmann::json::parse(literalOf(script));
  EXPECT_EQ(read["service"], ":1.7");
  EXPECT_EQ(read["path"], "/org/vornhall/KWinReports");
  EXPECT_EQ(read["token"], "tok");
  EXPECT_EQ(read["id"], "{abc}");
}

// A title that is not UTF-8 (a window may name itself with any bytes) still gives a script.
TEST(KWinScripts, BytesThatAreNotUtf8AreReplacedNotRefused) {
  std::string script =
      scriptText(scripts::placeOnArrival, {"s", "/p", "t"}, {{"title", "bad \xFF\xFE bytes"}});
  auto read = nlohmann::json::parse(literalOf(script));
  EXPECT_EQ(read["title"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
}

}  // namespace
}  // namespace vh::os::kwin
