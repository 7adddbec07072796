/*
 * Drives named operations through the App fixture's call and callError helpers. It checks the
 * wording of argument count and type errors, and that operations without a result answer JSON
 * null.
 */
#include "tests/unit/app/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::parsed;

class OperationsTableTest : public testing::AppTest {};

// A count mismatch gives the expected count, with the singular "argument" for one. A type mismatch
// gives the operation, the 1-based argument position and the JSON decoding message. A non-array
// argument list gives its JSON type.
TEST_F(OperationsTableTest, WrongArgumentCountsAndTypesAreClearErrors) {
  struct Case {
    const char* operation;
    json::Value arguments;
    const char* error;
  } cases[] = {
      {"GetSettings", args(1), "GetSettings takes 0 arguments, got 1"},
      {"DeleteWorkspace", args(), "DeleteWorkspace takes 1 argument, got 0"},
      {"DeleteWorkspace", args("a", "b"), "DeleteWorkspace takes 1 argument, got 2"},
      {"DeleteWorkspace", args(5),
       "DeleteWorkspace: argument 1: json: cannot unmarshal number 5 into value of type string"},
      {"SaveWorkspace", args("text"),
       "SaveWorkspace: argument 1: json: cannot unmarshal string into value of type object"},
      {"SaveWorkspace", args(parsed(R"({"workspace_id": 3})")),
       "SaveWorkspace: argument 1: json: cannot unmarshal number 3 into field \"workspace_id\" of "
       "type string"},
      {"SaveSettings", args(parsed(R"({"auto_start_app": "yes"})")),
       "SaveSettings: argument 1: json: cannot unmarshal string into field \"auto_start_app\" of "
       "type bool"},
      {"SetLocale", parsed(R"({"tag": "de"})"),
       "SetLocale: the arguments must be a JSON array, got object"},
  };
  for (const auto& c : cases) EXPECT_EQ(callError(c.operation, c.arguments), c.error);
}

TEST_F(OperationsTableTest, ResultlessOperationsAnswerNull) {
  // The config folders must exist for the workspace and window-state operations to run.
  ASSERT_TRUE(app.ensureConfigDirs());
  // Deleting an id that has no workspace still succeeds and answers null.
  EXPECT_EQ(*call("DeleteWorkspace", args("none")), nullptr);
  EXPECT_EQ(*call("SaveWindowState"), nullptr);
  EXPECT_EQ(*call("GetActiveWorkspace"), nullptr);
}

}  // namespace
}  // namespace vh
