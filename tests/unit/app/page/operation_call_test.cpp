/*
 * Tests callOperation, which looks a name up in an OperationTable, requires a JSON array of
 * arguments, and returns the handler's result or an error value. A handler's failure or thrown
 * exception becomes that error instead of propagating. It also tests resultText, which serialises
 * a result.
 */
#include "app/page/operation_call.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace vh::page {
namespace {

// The three handlers return their arguments, return a failure, and throw.
const OperationTable kTable{
    {"Echo", [](const json::Value& args) -> Result<json::Value> { return args; }},
    {"Refuse", [](const json::Value&) -> Result<json::Value> { return fail("no such workspace"); }},
    {"Throw", [](const json::Value&) -> Result<json::Value> { throw std::runtime_error("boom"); }},
};

TEST(OperationCall, ResultsAndErrorsComeBackAsValues) {
  auto echoed = callOperation(kTable, "Echo", json::Value::array({1, "a<b"}));
  ASSERT_TRUE(echoed);
  EXPECT_EQ(resultText(*echoed), R"([1,"a\u003cb"])");
  auto refused = callOperation(kTable, "Refuse", json::Value::array());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "no such workspace");
}

// An unknown name and a non-array argument list are refused before any handler runs. An exception
// from a handler becomes "<name> failed: <what>".
TEST(OperationCall, BadCallsAreRefusedWithoutRunningAnything) {
  EXPECT_EQ(callOperation(kTable, "Missing", json::Value::array()).error().message(),
            "unknown operation Missing");
  EXPECT_EQ(callOperation(kTable, "Echo", json::Value::object()).error().message(),
            "the arguments of Echo must be a JSON array");
  EXPECT_EQ(callOperation(kTable, "Throw", json::Value::array()).error().message(),
            "Throw failed: boom");
}

}  // namespace
}  // namespace vh::page
