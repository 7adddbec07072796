#include <gtest/gtest.h>

#include "games/data_uri.h"
#include "games/icon_values.h"

namespace vh::games {
namespace {

TEST(IconValuesTest, SteamAppIds) {
  const std::vector<std::pair<std::string, Result<std::string>>> cases = {
      {"570", "570"},
      {"  570\t", "570"},
      {"steam://rungameid/570", "570"},
      {" steam://rungameid/2074920 ", "2074920"},
      {"steam://run/12/34", "1234"},  // every digit of an address, in order
      {"steam://rungameid/", fail("empty Steam app ID")},
      {"   ", fail("empty Steam app ID")},
      {"game", "game"},  // not an address: left for the store to reject
  };
  for (const auto& [value, appId] : cases) EXPECT_EQ(steamAppIdFromValue(value), appId) << value;
}

TEST(IconValuesTest, DisplayIconPaths) {
  // The path is cut at the first comma and trimmed, so an icon index such as ",0" is dropped;
  // quotes are not removed.
  const std::vector<std::pair<std::string, Result<std::string>>> cases = {
      {"C:\\Games\\Dota\\dota.ico", "C:\\Games\\Dota\\dota.ico"},
      {"C:\\Games\\Dota\\dota.exe,0", "C:\\Games\\Dota\\dota.exe"},
      {" C:\\a.exe , 1,2", "C:\\a.exe"},
      {"\"C:\\Games\\a.ico\"", "\"C:\\Games\\a.ico\""},  // quotes stay
      {",0", fail("empty display icon path")},
      {"", fail("empty display icon path")},
  };
  for (const auto& [value, path] : cases) EXPECT_EQ(displayIconPath(value), path) << value;
}

TEST(IconValuesTest, XboxProductIds) {
  // The value after the first "ProductId=" is taken up to the next "&" and trimmed; a value
  // without "ProductId=" is used whole.
  const std::vector<std::pair<std::string, Result<std::string>>> cases = {
      {"9P8PS6993LSL", "9P8PS6993LSL"},
      {"msgamelaunch://shortcutLaunch/?ProductId=ABC&x=1", "ABC"},
      {"msgamelaunch://shortcutLaunch/?ProductId= ABC ", "ABC"},
      {"x?ProductId=A&ProductId=B", "A"},
      {"msgamelaunch://shortcutLaunch/?ProductId=&x=1", fail("empty Xbox product ID")},
      {" ", fail("empty Xbox product ID")},
  };
  for (const auto& [value, id] : cases) EXPECT_EQ(xboxProductIdFromValue(value), id) << value;
}

TEST(DataUriTest, Base64IsStandardAndPadded) {
  // The last case gives the two non-alphanumeric characters of the standard alphabet; one or two
  // leftover bytes give "==" or "=" padding.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff\xbf", "+/+/"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(base64Encode(bytes), text) << text;
  EXPECT_EQ(dataUri("image/png", "foo"), "data:image/png;base64,Zm9v");
}

TEST(DataUriTest, LargeInputIsPaddedOnlyAtTheEnd) {
  // 3,145,732 bytes are 1,048,577 full groups plus one leftover byte, so the output is
  // (3,145,732+2)/3*4 = 4,194,312 characters.
  std::string bytes(3 * 1024 * 1024 + 4, 'a');
  std::string encoded = base64Encode(bytes);
  ASSERT_EQ(encoded.size(), (bytes.size() + 2) / 3 * 4);
  // The first "=" is the second-last character, so padding appears only at the end.
  EXPECT_EQ(encoded.find('='), encoded.size() - 2);
  // The last full group "aaa" encodes as YWFh, and the single leftover "a" encodes as YQ==.
  EXPECT_EQ(encoded.substr(encoded.size() - 8), "YWFhYQ==");
}

}  // namespace
}  // namespace vh::games
