/*
 * Checks the badge helpers. The default icon is a data URI whose Base64 payload, decoded here by
 * hand, must be a PNG with a 332 by 332 RGBA header and an end chunk at its tail. The client icon
 * lookup moves on to the later launcher path when no icon is known for the first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "app/services/badges.h"
#include "tests/fakes/fake_services.h"

namespace vh {
namespace {

// A decoder of its own, so the check does not lean on the platform's encoder library.
std::string base64Decode(std::string_view text) {
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Six bits are gathered per character, and a byte is emitted whenever eight or more are pending.
  // Padding ends the input, so trailing '=' are ignored.
  std::string bytes;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    size_t value = alphabet.find(c);
    EXPECT_NE(value, std::string_view::npos) << "not Base64: " << c;
    bits = bits << 6 | static_cast<uint32_t>(value);
    if ((count += 6) >= 8) {
      // count keeps the leftover bits below 8: four characters give 24 bits and therefore three
      // bytes.
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xff);
    }
  }
  return bytes;
}

uint32_t bigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  // PNG stores its integers big-endian, most significant byte first.
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(BadgesTest, DefaultIconIsASquareRgbaPngOf332Pixels) {
  constexpr std::string_view prefix = "data:image/png;base64,";
  const std::string& uri = defaultIconDataUri();
  ASSERT_TRUE(uri.starts_with(prefix));
  std::string png = base64Decode(std::string_view(uri).substr(prefix.size()));
  // 33 bytes cover the 8-byte signature plus the IHDR chunk's length, type, 13 data bytes and CRC,
  // so every field read below lies inside the data.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The chunk type follows the 4-byte length at offset 8. Width sits at 16, height at 20, then bit
  // depth and colour type.
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(bigEndian32(png, 16), 332u);
  EXPECT_EQ(bigEndian32(png, 20), 332u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 6);  // colour type RGBA
  // The end chunk has no data, so its type sits 8 bytes from the end, just before its 4-byte CRC.
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

TEST(BadgesTest, BattleNetClientIconFallsBackToTheSecondLauncher) {
  // Neither location exists, so the second path is the one asked for.
  const std::vector<std::string> launchers = {"/no-battle.net/Battle.net.exe",
                                              "/no-battle.net/Battle.net Launcher.exe"};
  vh::testing::FakeIcons icons;
  // With no icon known for either path, the lookup returns nothing.
  EXPECT_FALSE(battleNetClientIcon(icons, launchers));
  icons.icons[launchers[1]] = "data:image/png;base64,AA==";
  EXPECT_EQ(battleNetClientIcon(icons, launchers), "data:image/png;base64,AA==");
}

}  // namespace
}  // namespace vh
