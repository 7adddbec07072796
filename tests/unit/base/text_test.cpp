/*
 * Checks the text helpers against literal inputs and outputs: quoting with escapes, bracketed
 * lists, compact durations, trimming, path splitting, Unicode case mapping, UTF-16 length and
 * truncation, and placeholder filling in a single pass.
 */
#include <gtest/gtest.h>

#include "base/text.h"

using namespace std::chrono_literals;

namespace vh {

TEST(QuoteTest, EscapesLikeDoubleQuotedLiterals) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"notepad", "\"notepad\""},        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\nb\tc\r", "\"a\\nb\\tc\\r\""}, {std::string("\x01\x7f", 2), "\"\\x01\\x7f\""},
      {"Größe ✓", "\"Größe ✓\""},        {"\xff", "\"\\xff\""},
      {"\xE2\x80\xA8", "\"\\u2028\""},   {"", "\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(quote(c.in), c.out) << c.in;
}

TEST(ListTextTest, ItemsInsideBracketsSeparatedByBlanks) {
  EXPECT_EQ(listText(std::vector<std::string>{}), "[]");
  EXPECT_EQ(listText(std::vector<std::string>{"-f", "compose file.yml", "up"}),
            "[-f compose file.yml up]");
  // Errors are rendered by their messages, so a blank inside a message looks the same as the
  // separator between items.
  EXPECT_EQ(listText(std::vector<Error>{Error("a failed"), Error("b failed")}),
            "[a failed b failed]");
}

TEST(DurationTextTest, ShortestConventionalForm) {
  EXPECT_EQ(durationText(500ms), "500ms");
  // Zero is "0s", not "0ms". 90 s splits into 1m30s, and 3600 s keeps its zero minute and second
  // fields.
  EXPECT_EQ(durationText(0ms), "0s");
  EXPECT_EQ(durationText(1500ms), "1.5s");
  EXPECT_EQ(durationText(15s), "15s");
  EXPECT_EQ(durationText(90s), "1m30s");
  EXPECT_EQ(durationText(3600s), "1h0m0s");
  EXPECT_EQ(durationText(250us), "250µs");
  // 1234567 ns is written in milliseconds, the largest unit not above the value, with every
  // nonzero fractional digit kept: 1.234567ms.
  EXPECT_EQ(durationText(1234567ns), "1.234567ms");
  EXPECT_EQ(durationText(-300ms), "-300ms");
}

TEST(TrimTest, SpaceThenQuotesFromBothEnds) {
  EXPECT_EQ(trimSpaceAndQuotes("  \"C:\\Program Files\\App\\app.exe\" "),
            "C:\\Program Files\\App\\app.exe");
  EXPECT_EQ(trimSpaceAndQuotes("'\"/usr/bin/xterm\"'"), "/usr/bin/xterm");
  // Quotes inside stay; a blank inside the quotes stays too, since quotes go after the blanks.
  EXPECT_EQ(trimSpaceAndQuotes("\" a'b \""), " a'b ");
  // The no-break space U+00A0 is trimmed as space, not only the ASCII blanks.
  EXPECT_EQ(trimSpace("\u00a0 x \t\n"), "x");
}

TEST(PathTextTest, FileAndDirectoryParts) {
  EXPECT_EQ(fileNameOf("C:\\Games\\wow.exe"), "wow.exe");
  EXPECT_EQ(fileNameOf("/usr/bin/xterm"), "xterm");
  EXPECT_EQ(fileNameOf("notepad.exe"), "notepad.exe");
  // A bare file name has "." as its directory.
  EXPECT_EQ(directoryOf("notepad.exe"), ".");
  EXPECT_EQ(directoryOf("C:\\Program Files\\x.exe"), "C:\\Program Files");
  EXPECT_EQ(directoryOf("/usr/bin/xterm"), "/usr/bin");
}

TEST(CaseTest, UnicodeLettersMapToo) {
  EXPECT_EQ(toLower("SETTINGS - Ä Notepad"), "settings - ä notepad");
  // ß stays ß in upper case, so letters map one to one and are never expanded into two.
  EXPECT_EQ(toUpper("wow ß é"), "WOW ß É");
  EXPECT_TRUE(equalFold("Workspace_ID", "workspace_id"));
}

TEST(Utf16Test, TruncationNeverSplitsACharacter) {
  std::string emoji = "😀";  // two UTF-16 units
  EXPECT_EQ(utf16Length("a" + emoji), 3u);
  EXPECT_EQ(truncateUtf16("ab" + emoji, 3), "ab");
  // 600 one-unit characters cut to 511 UTF-16 units leave exactly 511 bytes.
  EXPECT_EQ(truncateUtf16(std::string(600, 'x'), 511).size(), 511u);
}

TEST(TextTest, PlaceholdersAreFilledOnceEvenWhenAValueLooksLikeOne) {
  EXPECT_EQ(fillPlaceholders("{{id}} and {{id}}", {{"id", "x"}}), "x and x");
  EXPECT_EQ(fillPlaceholders("id {{id}}", {{"id", "{{id}}"}}), "id {{id}}");
  // A filled value is never scanned again: {{a}} becomes the literal {{b}} even though b has a
  // value of its own.
  EXPECT_EQ(fillPlaceholders("{{a}}{{b}}", {{"a", "{{b}}"}, {"b", "2"}}), "{{b}}2");
}

}  // namespace vh
