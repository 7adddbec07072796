/*
 * Checks the blocks that carry a command's words to a running instance and its answer back. Words
 * must survive a round trip, and a damaged answer must read as a failure.
 */
#include "app/windows/single_instance.h"

#include <gtest/gtest.h>

namespace vh::windows {
namespace {

using namespace std::string_literals;

TEST(HandOverBlocks, WordsComeBackAsTheyWereGiven) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"activate", "Gaming Night"},
      {"list", "--json", "", "Spiele \xc3\xbc"},
  };
  for (const auto& words : cases) EXPECT_EQ(unpackWords(packWords(words)), words);
}

TEST(HandOverBlocks, AnUnterminatedLastWordIsLeftOut) {
  // Each word ends with a NUL, so the trailing "--js", which has none, is dropped.
  EXPECT_EQ(unpackWords("list\0--js"s), std::vector<std::string>{"list"});
}

TEST(HandOverBlocks, AnswersComeBackWithStatusAndBothStreams) {
  cli::Answer answer{.exitStatus = 3, .out = "one\ntwo\n", .err = "Error: no\n"};
  cli::Answer back = unpackAnswer(packAnswer(answer));
  EXPECT_EQ(back.exitStatus, 3);
  EXPECT_EQ(back.out, answer.out);
  EXPECT_EQ(back.err, answer.err);
}

TEST(HandOverBlocks, ADamagedAnswerIsAFailureNotASuccess) {
  // The cases are: empty, a missing error field, a status that is not a number, and a fourth
  // field. Each one yields status 1 and an "unreadable" message.
  for (std::string block : {""s, "0\0out\0"s, "x\0out\0err\0"s, "0\0a\0b\0c\0"s}) {
    cli::Answer answer = unpackAnswer(block);
    EXPECT_EQ(answer.exitStatus, 1) << block;
    EXPECT_NE(answer.err.find("unreadable"), std::string::npos) << block;
  }
}

}  // namespace
}  // namespace vh::windows
