/*
 * Checks that Latin-1 and damaged UTF-8 titles become valid UTF-8, and that Windows-style
 * virtual-key codes map to X keysyms.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "os/linux/hotkeys.h"
#include "os/linux/title_text.h"

namespace vh::os::x11 {
namespace {

TEST(TitleText, Latin1BecomesUtf8AndBrokenUtf8IsRepaired) {
  // Two adjacent literals keep the e out of the \xDF escape.
  EXPECT_EQ(latin1ToUtf8("Gr\xFC\xDF"
                         "e"),
            "Grüße");
  EXPECT_EQ(sanitizeUtf8("ok \xC3\xA9 \xFF end \xE2\x82"),
            "ok é \xEF\xBF\xBD end \xEF\xBF\xBD\xEF\xBF\xBD");
}

// Letters and digits map from their upper-case ASCII codes, 0x70 to 0x87 run F1 to F24 and 0x20 is
// space. Codes 0 and '+' have no keysym.
TEST(VirtualKeys, LettersDigitsFunctionKeysAndSpaceHaveKeysyms) {
  EXPECT_EQ(keysymForVirtualKey('E'), XK_e);
  EXPECT_EQ(keysymForVirtualKey('4'), XK_4);
  EXPECT_EQ(keysymForVirtualKey(0x70), XK_F1);
  EXPECT_EQ(keysymForVirtualKey(0x87), XK_F24);
  EXPECT_EQ(keysymForVirtualKey(0x20), XK_space);
  EXPECT_EQ(keysymForVirtualKey(0), std::nullopt);
  EXPECT_EQ(keysymForVirtualKey('+'), std::nullopt);
  EXPECT_EQ(keysymForVirtualKey('e'), std::nullopt);  // 0x65 is VK_NUMPAD5, not a letter
}

}  // namespace
}  // namespace vh::os::x11
