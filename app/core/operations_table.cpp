// Every operation the page may call, one row each: its name and the App member that serves it.
// Arguments and the JSON form of the result follow from the member's signature
// (app/core/operation_binding.h).

#include "app/core/operations_table.h"

#include "app/core/app.h"
#include "app/core/operation_binding.h"
#include "app/core/platform_json.h"

namespace vh {

namespace {

struct OperationRow {
  std::string_view name;
  OperationHandler (*bind)(App& app, std::string_view name);
};

// clang-format off
constexpr OperationRow operationRows[] = {
    // Workspace library.
    {"GetWorkspaces",           bindOperation<&App::GetWorkspaces>},
    {"SaveWorkspace",           bindOperation<&App::SaveWorkspace>},
    {"DeleteWorkspace",         bindOperation<&App::DeleteWorkspace>},
    {"ActivateWorkspace",       bindOperation<&App::ActivateWorkspace>},
    {"CreateLauncher",          bindOperation<&App::CreateLauncher>},
    {"TeardownActiveWorkspace", bindOperation<&App::TeardownActiveWorkspace>},
    {"GetActiveWorkspace",      bindOperation<&App::GetActiveWorkspace>},
    {"CaptureCurrentLayout",    bindOperation<&App::CaptureCurrentLayout>},
    {"GetMonitors",             bindOperation<&App::GetMonitors>},
    {"CaptureMonitorSet",       bindOperation<&App::CaptureMonitorSet>},
    // What the desktop cannot place, and the extension that would let it.
    {"GetPlacementLimits",      bindOperation<&App::GetPlacementLimits>},
    {"EnableDesktopExtension",  bindOperation<&App::EnableDesktopExtension>},
    // Configuration.
    {"GetSettings",             bindOperation<&App::GetSettings>},
    {"SaveSettings",            bindOperation<&App::SaveSettings>},
    {"GetLocale",               bindOperation<&App::GetLocale>},
    {"SetLocale",               bindOperation<&App::SetLocale>},
    {"SaveWindowState",         bindOperation<&App::SaveWindowState>},
    // Statistics.
    {"GetSystemStats",          bindOperation<&App::GetSystemStats>},
    // Backup and templates.
    {"ExportWorkspaces",        bindOperation<&App::ExportWorkspaces>},
    {"ImportWorkspaces",        bindOperation<&App::ImportWorkspaces>},
    {"GetTemplates",            bindOperation<&App::GetTemplates>},
    {"InstallTemplate",         bindOperation<&App::InstallTemplate>},
    // Docker, application info, the browser and the badges.
    {"StartDocker",             bindOperation<&App::StartDocker>},
    {"CheckDockerStatus",       bindOperation<&App::CheckDockerStatus>},
    {"GetAppInfo",              bindOperation<&App::GetAppInfo>},
    {"OpenURL",                 bindOperation<&App::OpenURL>},
    {"GetDefaultIcon",          bindOperation<&App::GetDefaultIcon>},
    {"GetBattleNetClientIcon",  bindOperation<&App::GetBattleNetClientIcon>},
};
// clang-format on

}  // namespace

std::vector<std::string_view> operationNames() {
  std::vector<std::string_view> names;
  for (const OperationRow& row : operationRows) names.push_back(row.name);
  return names;
}

OperationTable App::operations() {
  OperationTable table;
  for (const OperationRow& row : operationRows) table.emplace(row.name, row.bind(*this, row.name));
  return table;
}

}  // namespace vh
