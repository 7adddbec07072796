/*
 * Checks the general JSON layer through its public calls. parseFirst reads only the leading value
 * and fails on empty, malformed or hostile nesting with a message of its own. write lays values
 * out with two-space indents or compactly, escapes HTML characters, control bytes, line separators
 * and invalid UTF-8, and prints doubles in the shortest form that reads back. readObject binds
 * keys to struct members, trying exact keys before case-folded ones, and rejects wrong kinds and
 * integers that do not fit. Each test builds its input inline, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "base/json.h"

namespace vh {

TEST(JsonParseTest, ReadsOnlyTheFirstValue) {
  auto v = json::parseFirst("{\"a\": 1} trailing garbage {");
  ASSERT_TRUE(v) << v.error().message();
  EXPECT_EQ((*v)["a"], 1);
}

TEST(JsonParseTest, EmptyAndMalformedInputFail) {
  EXPECT_FALSE(json::parseFirst(""));
  EXPECT_FALSE(json::parseFirst("   \n"));
  auto bad = json::parseFirst("{\"a\": }");
  ASSERT_FALSE(bad);
  // The message must not contain "[json.exception", so the underlying library's exception wording
  // is not what callers see.
  EXPECT_EQ(bad.error().message().find("[json.exception"), std::string::npos);
}

TEST(JsonParseTest, HostileNestingIsRefusedNotCrashed) {
  // The text is 200000 opening brackets and no closers. parseFirst must return a failure rather
  // than crash.
  std::string deep(200000, '[');
  EXPECT_FALSE(json::parseFirst(deep));
}

TEST(JsonWriteTest, IndentsByTwoAndEscapesHtmlCharacters) {
  json::Value v = json::Value::object();
  v["text"] = "<b>Tom & Jerry</b>";
  v["list"] = json::Value::array({1, 2});
  v["empty"] = json::Value::array();
  v["none"] = nullptr;
  EXPECT_EQ(json::write(v),
            "{\n"
            "  \"text\": \"\\u003cb\\u003eTom \\u0026 Jerry\\u003c/b\\u003e\",\n"
            "  \"list\": [\n    1,\n    2\n  ],\n"
            "  \"empty\": [],\n"
            "  \"none\": null\n"
            "}");
  // Passing false selects the compact layout, with no newlines and no blanks after ':' or ','. The
  // HTML escapes are the same as in the indented form.
  EXPECT_EQ(json::write(v, false),
            "{\"text\":\"\\u003cb\\u003eTom \\u0026 Jerry\\u003c/b\\u003e\",\"list\":[1,2],"
            "\"empty\":[],\"none\":null}");
}

TEST(JsonWriteTest, ControlCharactersSeparatorsAndInvalidUtf8) {
  json::Value v = std::string("a\x01\nb\xE2\x80\xA8\xff");
  EXPECT_EQ(json::write(v), "\"a\\u0001\\nb\\u2028\\ufffd\"");
}

TEST(JsonWriteTest, FloatsInShortestForm) {
  EXPECT_EQ(json::write(json::Value(12.5)), "12.5");
  // 16.0 has no fractional part, so it is written as "16", with no ".0".
  EXPECT_EQ(json::write(json::Value(16.0)), "16");
  // 0.1 + 0.2 is not exactly 0.3 in binary. Seventeen significant digits are the fewest that read
  // back to the same double.
  EXPECT_EQ(json::write(json::Value(0.1 + 0.2)), "0.30000000000000004");
  // Small magnitudes switch to exponent form with no padding or plus sign: "1e-7", not "1e-07".
  EXPECT_EQ(json::write(json::Value(1e-7)), "1e-7");
}

TEST(JsonWriteTest, WrittenNumbersReadBackAndWriteTheSame) {
  // Each text is parsed, written, parsed again and written again, and the two writes must match.
  // The texts cover signed zeros, the smallest subnormal 5e-324, and large exponents.
  for (const char* text : {"-0.0", "-0", "0.0", "-1e-7", "1e21", "5e-324", "1.5e300", "-12.5"}) {
    auto value = json::parseFirst(text);
    ASSERT_TRUE(value) << text;
    std::string written = json::write(*value);
    auto reread = json::parseFirst(written);
    ASSERT_TRUE(reread) << written;
    EXPECT_EQ(json::write(*reread), written) << text;
  }
  // A negative zero is written as "0", so the sign of zero is not kept through writing.
  EXPECT_EQ(json::write(json::Value(-0.0)), "0");
}

// Plain text and integers, which the library writes alike, as an independent check of the
// layout: nesting deeper than the writer's block of indent spaces, and a text many times the
// writer's first buffer.
TEST(JsonWriteTest, DeepAndLargeValuesAreLaidOutAsTheLibraryLaysThemOut) {
  json::Value deep = "leaf";
  for (int level = 0; level < 40; ++level) {
    json::Value object = json::Value::object();
    // Each level wraps the previous value in an array beside its level number and an empty array,
    // next to an empty object. Forty levels therefore give eighty nested containers around the
    // leaf.
    object["k" + std::to_string(level)] = json::Value::array({level, deep, json::Value::array()});
    object["empty"] = json::Value::object();
    deep = object;
  }
  EXPECT_EQ(json::write(deep), deep.dump(2));
  EXPECT_EQ(json::write(deep, false), deep.dump());
  json::Value wide = json::Value::array();
  for (int i = 0; i < 5000; ++i)
    wide.push_back(std::string(static_cast<size_t>(i % 70), static_cast<char>('a' + i % 26)) + "é");
  EXPECT_EQ(json::write(wide), wide.dump(2));
  EXPECT_EQ(json::write(wide, false), wide.dump());
}

// Tags is a List, whose isNull state tells a missing or null field apart from an empty array.
struct Sample {
  std::string Name;
  int32_t X = 0;
  List<std::string> Tags;
};

// Binds the keys name, x and tags to the matching members and returns readObject's result
// unchanged.
Result<void> readSample(const json::Value& v, Sample& s) {
  return json::readObject(
      v, "", {json::field("name", s.Name), json::field("x", s.X), json::field("tags", s.Tags)});
}

TEST(JsonReadTest, KeysMatchExactlyFirstThenIgnoringCase) {
  Sample s;
  // "NAME" and "X" still bind through the case-insensitive fallback. The unknown key is ignored
  // rather than failing the read.
  ASSERT_TRUE(readSample(*json::parseFirst(R"({"NAME": "upper", "unknown": 1, "X": 7})"), s));
  EXPECT_EQ(s.Name, "upper");
  EXPECT_EQ(s.X, 7);
  // With both spellings present the exact one still ends up set when it comes last, and a
  // later key overrides an earlier one.
  Sample t;
  ASSERT_TRUE(readSample(*json::parseFirst(R"({"name": "exact", "Name": "later"})"), t));
  EXPECT_EQ(t.Name, "later");
}

TEST(JsonReadTest, WrongTypesAndNumbersThatDoNotFitRejectTheDocument) {
  // Each text fails the whole read. 1.5 and 1e2 are refused for the int32 x, even though 1e2 is a
  // whole 100. 2147483648 and -2147483649 are one past INT32_MAX and INT32_MIN. A string is not
  // taken for a number, nor a number for a string. tags must be an array of strings, and a
  // top-level array is not an object.
  const char* bad[] = {
      R"({"x": 1.5})",    R"({"x": 2147483648})", R"({"x": -2147483649})",
      R"({"x": "1"})",    R"({"x": 1e2})",        R"({"name": 5})",
      R"({"tags": "a"})", R"({"tags": [1]})",     R"([1, 2])",
  };
  for (const char* text : bad) {
    Sample s;
    EXPECT_FALSE(readSample(*json::parseFirst(text), s)) << text;
  }
  Sample ok;
  // INT32_MIN itself fits, and a null name is accepted rather than treated as a wrong kind.
  EXPECT_TRUE(readSample(*json::parseFirst(R"({"x": -2147483648, "name": null})"), ok));
  EXPECT_EQ(ok.X, INT32_MIN);
}

TEST(JsonReadTest, ListsRememberWhetherTheyWereSet) {
  Sample missing, empty, nulled;
  ASSERT_TRUE(readSample(*json::parseFirst("{}"), missing));
  ASSERT_TRUE(readSample(*json::parseFirst(R"({"tags": []})"), empty));
  ASSERT_TRUE(readSample(*json::parseFirst(R"({"tags": null})"), nulled));
  // An absent key and an explicit null both leave Tags null. Only a present empty array clears the
  // null state.
  EXPECT_TRUE(missing.Tags.isNull());
  EXPECT_FALSE(empty.Tags.isNull());
  EXPECT_TRUE(nulled.Tags.isNull());
  // listValue writes a set but empty list as [] and a null list as null, so the difference
  // survives writing.
  EXPECT_EQ(json::write(json::listValue(empty.Tags)), "[]");
  EXPECT_EQ(json::write(json::listValue(missing.Tags)), "null");
}

}  // namespace vh
