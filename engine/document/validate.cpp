#include "engine/document/workspace.h"

#include "base/files.h"

namespace vh {

Result<void> Workspace::Validate() const {
  if (WorkspaceID.empty()) return fail("workspace_id cannot be empty");
  if (Name.empty()) return fail("workspace name cannot be empty");
  for (const auto& step : LaunchSequence) {
    if (step.Step <= 0) return fail("launch step sequence number must be greater than zero");
    if (step.Type.empty()) return fail("launch step type cannot be empty");
    // Only a url step may leave its executable empty (its arguments carry the addresses).
    if (step.Executable.empty() && step.Type != step_types::URL)
      return fail("launch step executable cannot be empty");
  }
  for (const auto& rule : TeardownSequence) {
    if (rule.Type.empty()) return fail("teardown step type cannot be empty");
    if (rule.Type == teardown_types::Command && rule.Executable.empty())
      return fail("teardown command executable cannot be empty");
    if (rule.Type == teardown_types::KillProcess && rule.ProcessName.empty())
      return fail("teardown kill_process process_name cannot be empty");
  }
  return {};
}

Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path) {
  auto text = readFileUpTo(path, maxWorkspaceFileSize);
  if (!text) return failWrap("failed to open workspace file", text.error());
  auto workspace = decodeWorkspace(*text);
  if (!workspace) return failWrap("failed to parse workspace JSON", workspace.error());
  if (auto valid = workspace->Validate(); !valid)
    return failWrap("invalid workspace configuration", valid.error());
  return workspace;
}

}  // namespace vh
