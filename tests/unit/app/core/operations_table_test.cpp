/*
 * Tests the shape of App's operations table: the names bound to it, the checks made on arguments
 * before a handler runs, and whether the service operations reach their fake services. Every call
 * goes through AppTest::call, which looks the name up in app.operations().
 */
#include "app/services/template_documents.h"
#include "tests/unit/app/core/app_fixture.h"

namespace vh {
namespace {

using testing::args;
using testing::parsed;

class OperationsTableTest : public testing::AppTest {};

TEST_F(OperationsTableTest, WrongArgumentCountsAndTypesAreClearErrors) {
  // Count errors use "1 argument" but "0 arguments". Type errors name the operation, the 1-based
  // argument position and, for an object, the field.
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
  // Each case is checked on the error text alone.
  for (const auto& c : cases) EXPECT_EQ(callError(c.operation, c.arguments), c.error);
}

// The expected names are in byte order, so the table must iterate in that order.
TEST_F(OperationsTableTest, EveryBoundOperationHasARow) {
  std::vector<std::string> names;
  for (const auto& [name, handler] : app.operations()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"ActivateWorkspace",
                                             "CaptureCurrentLayout",
                                             "CaptureMonitorSet",
                                             "CheckDockerStatus",
                                             "CreateLauncher",
                                             "DeleteWorkspace",
                                             "EnableDesktopExtension",
                                             "ExportWorkspaces",
                                             "GetActiveWorkspace",
                                             "GetAppInfo",
                                             "GetBattleNetClientIcon",
                                             "GetDefaultIcon",
                                             "GetLocale",
                                             "GetMonitors",
                                             "GetPlacementLimits",
                                             "GetSettings",
                                             "GetSystemStats",
                                             "GetTemplates",
                                             "GetWorkspaces",
                                             "ImportWorkspaces",
                                             "InstallTemplate",
                                             "OpenURL",
                                             "SaveSettings",
                                             "SaveWindowState",
                                             "SaveWorkspace",
                                             "SetLocale",
                                             "StartDocker",
                                             "TeardownActiveWorkspace"}));
}

TEST_F(OperationsTableTest, ServiceRowsReachTheirServices) {
  ASSERT_TRUE(app.ensureConfigDirs());
  auto templates = call("GetTemplates");
  ASSERT_TRUE(templates);
  // There is one entry for each card in the platform's template set.
  EXPECT_EQ(templates->size(), platformTemplateSet().cards.size());
  // The file is named after the document's id, "operations_terminal", not after the template id.
  ASSERT_TRUE(call("InstallTemplate", args("check_operations_terminal")));
  EXPECT_TRUE(fs::exists(workspacesDir() / "operations_terminal.json"));

  EXPECT_EQ(*call("CheckDockerStatus"), "Running");  // the fake docker ends with status 0
  EXPECT_TRUE(call("GetAppInfo")->contains("version"));
  EXPECT_TRUE(call("GetDefaultIcon")->get<std::string>().starts_with("data:image/png;base64,"));

  // Before start-up there is no window: the dialog and browser rows do nothing.
  EXPECT_EQ(*call("ExportWorkspaces"), nullptr);
  EXPECT_EQ(*call("OpenURL", args("https://example.com/")), nullptr);
  app.startup(framework);
  EXPECT_EQ(*call("OpenURL", args("https://example.com/")), nullptr);
  // Only the call made after start-up opened the address.
  EXPECT_EQ(framework.openedURLs(), std::vector<std::string>{"https://example.com/"});
  EXPECT_EQ(*call("ExportWorkspaces"), nullptr);  // the fake dialog answers "cancelled"
  // The export after start-up showed exactly one dialog.
  EXPECT_EQ(framework.dialogs().size(), 1u);
}

// Operations without a result, and an empty query, answer JSON null.
TEST_F(OperationsTableTest, ResultlessOperationsAnswerNull) {
  ASSERT_TRUE(app.ensureConfigDirs());
  EXPECT_EQ(*call("DeleteWorkspace", args("none")), nullptr);
  EXPECT_EQ(*call("SaveWindowState"), nullptr);
  EXPECT_EQ(*call("GetActiveWorkspace"), nullptr);
}

}  // namespace
}  // namespace vh
