#include "base/json_document.h"

#include <gtest/gtest.h>

#include <vector>

namespace vh {
namespace {

// A text the one-pass reader reads must give exactly the general parser's value, including
// the value's number kinds (nlohmann compares 1 and 1u as equal, so the kinds are compared
// through their dumps too).
void expectSameAsGeneralParser(std::string_view text) {
  auto document = json::Document::parse(text);
  ASSERT_TRUE(document) << text;
  auto general = json::parseFirst(text);
  ASSERT_TRUE(general) << text;
  json::Value read = json::toValue(document->root());
  EXPECT_EQ(read, *general) << text;
  EXPECT_EQ(read.dump(), general->dump()) << text;
}

TEST(JsonDocumentTest, ReadsWhatTheGeneralParserReadsTheSameWay) {
  const char* texts[] = {
      R"({"a": [1, -2, 3.5, true, false, null, "x"], "b": {}, "c": []})",
      " \t\r\n{\"nested\": {\"deeper\": [[[]], {\"k\": \"v\"}]}}",
      R"("escapes \" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u2713 \ud83d\ude00 \u0000")",
      "\"UTF-8 as it is: é ✓ 😀\"",
      // Numbers: kinds and the integers that do not fit 64 bits.
      "[0, -0, 18446744073709551615, 18446744073709551616, -9223372036854775808,"
      " -9223372036854775809, 1e2, 1E+2, 1.5e-3, -0.0, 1.7976931348623157e308]",
      // A key given twice keeps its first place and its last value.
      R"({"name": "a", "Name": "b", "name": "c"})",
      R"({"k": {"x": 1}, "k": [2]})",
      // Only the first value counts.
      "01",
      "1 [[[[ not json",
      "{\"a\": 1} trailing {",
      "truex",
      "\"\"",
  };
  for (const char* text : texts) expectSameAsGeneralParser(text);
}

// Strings are read and written sixteen bytes at a time, and written in runs of 1024 bytes: a
// byte that needs care must be seen wherever it falls in a block or a run, a sequence may
// straddle the end of a run, and the ragged end is read byte by byte.
TEST(JsonDocumentTest, BytesThatNeedCareAreSeenAtEveryPlaceOfAString) {
  struct Case {
    std::string raw, written;
  };
  const Case cases[] = {
      {"\"", "\\\""},
      {"\\", "\\\\"},
      {"<", "\\u003c"},
      {">", "\\u003e"},
      {"&", "\\u0026"},
      {"\x01", "\\u0001"},
      {"\x1f", "\\u001f"},
      {"\n", "\\n"},
      {"\xff", "\\ufffd"},
      {"é", "é"},
      {"\x7f", "\x7f"},
      {" ", " "},
      {"\xE2\x80\xA8", "\\u2028"},
      {"\xE2\x80\xA9", "\\u2029"},
      {"✓", "✓"},
      {"😀", "😀"},
  };
  std::vector<size_t> places;
  for (size_t at = 0; at <= 40; ++at) places.push_back(at);
  for (size_t at = 1015; at <= 1026; ++at) places.push_back(at);
  for (const auto& c : cases) {
    for (size_t at : places) {
      SCOPED_TRACE(::testing::Message()
                   << "byte " << int(static_cast<unsigned char>(c.raw[0])) << " at " << at);
      std::string before(at, 'a'), after((at <= 40 ? 40 : 1040) - at, 'b');
      std::string written = "\"" + before + c.written + after + "\"";
      EXPECT_EQ(json::write(json::Value(before + c.raw + after)), written);
      if (c.raw == "\xff") continue;  // written as U+FFFD: it does not read back the same
      expectSameAsGeneralParser(written);
      auto read = json::Document::parse(written);
      ASSERT_TRUE(read);
      EXPECT_EQ(json::toValue(read->root()), json::Value(before + c.raw + after));
    }
  }
  // Raw control bytes are not allowed inside a string, wherever they are.
  for (size_t at = 0; at <= 40; ++at)
    EXPECT_FALSE(json::Document::parse("\"" + std::string(at, 'a') + "\x01" + "bb\""));
}

// White space is skipped sixteen bytes at a time: runs of every length, of every kind of white
// space, at every place between tokens and at the end of the text, read as the general parser
// reads them; other control bytes are not white space wherever they fall.
TEST(JsonDocumentTest, WhiteSpaceRunsOfEveryLength) {
  const std::string kinds = " \t\r\n";
  for (size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(::testing::Message() << "run of " << length);
    std::string run;
    for (size_t i = 0; i < length; ++i) run += kinds[(i * 7 + length) % kinds.size()];
    expectSameAsGeneralParser(run + "{" + run + "\"a\"" + run + ":" + run + "[" + run + "1" + run +
                              "," + run + "\"x\"" + run + "]" + run + "}" + run);
    expectSameAsGeneralParser(run + "7" + run);
    for (const char* other : {"\v", "\f", "\x01", "\x85"}) {
      EXPECT_FALSE(json::Document::parse("[" + run + other + "1]")) << int(other[0]);
      EXPECT_FALSE(json::Document::parse("[1" + run + other + run + "]")) << int(other[0]);
    }
  }
}

TEST(JsonDocumentTest, LeavesEverythingElseToTheGeneralParser) {
  const char* texts[] = {
      "",
      "   ",
      "{",
      "{\"a\" 1}",
      "{\"a\": 1,}",
      "[1 2]",
      "[01]",
      "[1.]",
      "[.5]",
      "[+1]",
      "[-]",
      "[1e]",
      "[truex]",
      "{1: 2}",
      "nul",
      "\"\\x\"",
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"a\nb\"",
      "\"\xff\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",  // invalid UTF-8: overlong, surrogate
      "\xEF\xBB\xBF{}",    // a byte-order mark: the general parser's business
      "1e400",             // no finite double
  };
  for (const char* text : texts) EXPECT_FALSE(json::Document::parse(text)) << text;
  EXPECT_FALSE(json::Document::parse(std::string(1001, '[') + std::string(1001, ']')));
  EXPECT_TRUE(json::Document::parse(std::string(1000, '[') + std::string(1000, ']')));
}

}  // namespace
}  // namespace vh
