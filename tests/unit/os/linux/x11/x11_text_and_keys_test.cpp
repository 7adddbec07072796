/*
 * Checks that Latin-1 and damaged UTF-8 window titles become valid UTF-8, and that hotkey key
 * names map to X keysyms.
 */
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "os/linux/x11/hotkeys.h"
#include "os/linux/x11/title_text.h"

namespace vh::os::x11 {
namespace {

TEST(TitleText, Latin1BecomesUtf8AndBrokenUtf8IsRepaired) {
  // The literal is split after \xDF because the hex escape would otherwise take the following e as
  // one of its digits.
  EXPECT_EQ(latin1ToUtf8("Gr\xFC\xDF"
                         "e"),
            "Grüße");
  // The lone 0xFF becomes one U+FFFD (EF BF BD). The cut sequence E2 82 at the end becomes one
  // replacement per byte, two in all, while the valid é passes unchanged.
  EXPECT_EQ(sanitizeUtf8("ok \xC3\xA9 \xFF end \xE2\x82"),
            "ok é \xEF\xBF\xBD end \xEF\xBF\xBD\xEF\xBF\xBD");
}

// Upper-case letter names map to the lower-case keysyms.
TEST(KeyNames, LettersDigitsFunctionKeysAndSpaceHaveKeysyms) {
  EXPECT_EQ(keysymForKeyName("A"), XK_a);
  EXPECT_EQ(keysymForKeyName("E"), XK_e);
  EXPECT_EQ(keysymForKeyName("Z"), XK_z);
  EXPECT_EQ(keysymForKeyName("0"), XK_0);
  EXPECT_EQ(keysymForKeyName("4"), XK_4);
  EXPECT_EQ(keysymForKeyName("F1"), XK_F1);
  EXPECT_EQ(keysymForKeyName("F24"), XK_F24);
  EXPECT_EQ(keysymForKeyName("Space"), XK_space);
  EXPECT_EQ(keysymForKeyName(""), std::nullopt);
  EXPECT_EQ(keysymForKeyName("+"), std::nullopt);
  EXPECT_EQ(keysymForKeyName("e"), std::nullopt);  // names are upper-cased by the parser
}

}  // namespace
}  // namespace vh::os::x11
