/*
 * Checks autostartEntry, which builds an autostart entry whose Exec line runs the given path. It
 * also checks localeNameFromPosix, which turns a POSIX locale name into a language tag, and
 * userLocale, which reads the locale variables in order.
 */
#include <gtest/gtest.h>

#include <map>

#include "os/linux/freedesktop/autostart.h"
#include "os/linux/freedesktop/posix_locale.h"

namespace vh::os::freedesktop {
namespace {

// Takes what follows "\nExec=" up to the next line break, so the Exec key must not be on the
// entry's first line.
std::string execLine(const std::string& path) {
  auto entry = autostartEntry(path);
  EXPECT_TRUE(entry);
  std::string text = entry.value_or("");
  auto start = text.find("\nExec=") + 6;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(AutostartEntry, QuotesTheExecutableSoItStaysOneUnchangedArgument) {
  // A space alone only needs the surrounding quotes to keep the path one argument.
  EXPECT_EQ(execLine("/opt/My Apps/vornhall"), R"("/opt/My Apps/vornhall")");
  // Inside quotes " ` $ \ take a backslash; the value level doubles backslashes and '%'.
  EXPECT_EQ(execLine(R"(/home/a"b/$HOME/`x`/100%/c\d)"),
            R"("/home/a\\"b/\\$HOME/\\`x\\`/100%%/c\\\\d")");
}

// A line feed or carriage return is refused rather than escaped, since it would end the Exec line
// and start a new key.
TEST(AutostartEntry, RefusesALineBreakThatWouldAddKeys) {
  EXPECT_FALSE(autostartEntry("/opt/vornhall\nHidden=true"));
  EXPECT_FALSE(autostartEntry("/opt/vornhall\r"));
}

// Language and region are joined with a hyphen, and the codeset (.UTF-8) and modifier (@latin) are
// dropped. C and POSIX give no tag, even with a codeset.
TEST(PosixLocale, NamesBecomeLanguageTags) {
  EXPECT_EQ(localeNameFromPosix("de_DE.UTF-8"), "de-DE");
  EXPECT_EQ(localeNameFromPosix("sr_RS@latin"), "sr-RS");
  EXPECT_EQ(localeNameFromPosix("fr"), "fr");
  EXPECT_EQ(localeNameFromPosix("C.UTF-8"), std::nullopt);
  EXPECT_EQ(localeNameFromPosix("POSIX"), std::nullopt);
}

// LC_ALL="" is skipped, so LC_MESSAGES gives it-IT. Once LC_ALL is "C", it answers on its own and
// gives no locale instead of falling through.
TEST(PosixLocale, LcAllThenLcMessagesThenLangAndEmptyValuesDoNotCount) {
  std::map<std::string, std::string> env;
  auto get = [&](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  EXPECT_FALSE(userLocale(get));
  env["LANG"] = "en_GB.UTF-8";
  EXPECT_EQ(userLocale(get).value_or(""), "en-GB");
  env["LC_MESSAGES"] = "it_IT.UTF-8";
  env["LC_ALL"] = "";
  EXPECT_EQ(userLocale(get).value_or(""), "it-IT");
  env["LC_ALL"] = "C";
  EXPECT_FALSE(userLocale(get));
}

}  // namespace
}  // namespace vh::os::freedesktop
