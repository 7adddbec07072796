#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "app/services/badges.h"
#include "tests/fakes/fake_services.h"

namespace vh {
namespace {

std::string base64Decode(std::string_view text) {
  std::string bytes(text.size() / 4 * 3, '\0');
  int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                               reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
  EXPECT_GE(length, 0);
  while (!text.empty() && text.back() == '=') {
    text.remove_suffix(1);
    --length;  // the decoder counts padding as zero bytes
  }
  bytes.resize(static_cast<size_t>(std::max(length, 0)));
  return bytes;
}

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(BadgesTest, DefaultIconIsASquareRgbaPngOf332Pixels) {
  constexpr std::string_view prefix = "data:image/png;base64,";
  const std::string& uri = defaultIconDataUri();
  ASSERT_TRUE(uri.starts_with(prefix));
  std::string png = base64Decode(std::string_view(uri).substr(prefix.size()));
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), 332u);
  EXPECT_EQ(bigEndian32(png, 20), 332u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // colour type RGBA
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(BadgesTest, BattleNetClientIconFallsBackToTheSecondLauncher) {
  // Neither location exists, so the second path is the one asked for.
  const std::vector<std::string> launchers = {"/no-battle.net/Battle.net.exe",
                                              "/no-battle.net/Battle.net Launcher.exe"};
  vh::testing::FakeIcons icons;
  EXPECT_FALSE(battleNetClientIcon(icons, launchers));
  icons.icons[launchers[1]] = "data:image/png;base64,AA==";
  EXPECT_EQ(battleNetClientIcon(icons, launchers), "data:image/png;base64,AA==");
}

}  // namespace
}  // namespace vh
