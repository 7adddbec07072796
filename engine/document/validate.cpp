/*
 * Collects every rule a workspace document breaks as path and message pairs, in a fixed order:
 * document fields, then each launch step, then each teardown rule. Validate reports only the first
 * problem. LoadWorkspaceFile reads, decodes and validates a file, wrapping each stage's error in
 * its own message, while readWorkspaceFile stops before validation.
 */
#include "engine/document/validation.h"

#include <fmt/format.h>

#include "base/files.h"

namespace vh {

namespace {

// ("launch_sequence", 1, "executable") gives "launch_sequence[1].executable". The index is the
// position in the list, not the step number.
std::string itemPath(std::string_view list, size_t index, std::string_view field) {
  return fmt::format("{}[{}].{}", list, index, field);
}

// An empty state counts as normal.
bool isWindowState(std::string_view state) {
  return state.empty() || state == window_states::Normal || state == window_states::Minimised ||
         state == window_states::Maximised;
}

// A template, so problem can be the local lambda of validationProblems.
template <class Problem>
void windowRuleProblems(const WindowRules& rules, size_t step, Problem& problem) {
  std::string rulesPath = itemPath("launch_sequence", step, "window_rules");
  if (rules.VirtualDesktop < 0)
    problem(rulesPath + ".virtual_desktop", "window rule virtual_desktop cannot be negative");
  if (!isWindowState(rules.State))
    problem(rulesPath + ".state", "window rule state must be normal, minimised or maximised");
}

}  // namespace

std::vector<DocumentProblem> validationProblems(const Workspace& workspace) {
  std::vector<DocumentProblem> problems;
  // Appends in call order, which is the order Validate's first message depends on.
  auto problem = [&](std::string path, std::string message) {
    problems.push_back({std::move(path), std::move(message)});
  };
  if (workspace.WorkspaceID.empty()) problem("workspace_id", "workspace_id cannot be empty");
  if (workspace.Name.empty()) problem("name", "workspace name cannot be empty");
  for (size_t i = 0; i < workspace.LaunchSequence.size(); ++i) {
    const LaunchStep& step = workspace.LaunchSequence[i];
    // Step numbers only need to be positive here, so duplicates pass.
    if (step.Step <= 0)
      problem(itemPath("launch_sequence", i, "step"),
              "launch step sequence number must be greater than zero");
    if (step.Type.empty())
      problem(itemPath("launch_sequence", i, "type"), "launch step type cannot be empty");
    // Only a url step may leave its executable empty (its arguments carry the addresses).
    if (step.Executable.empty() && step.Type != step_types::URL)
      problem(itemPath("launch_sequence", i, "executable"),
              "launch step executable cannot be empty");
    if (step.WindowRules) windowRuleProblems(*step.WindowRules, i, problem);
  }
  for (size_t i = 0; i < workspace.TeardownSequence.size(); ++i) {
    const TeardownStep& rule = workspace.TeardownSequence[i];
    if (rule.Type.empty())
      problem(itemPath("teardown_sequence", i, "type"), "teardown step type cannot be empty");
    // Other teardown types, unknown words included, need neither an executable nor a process name.
    if (rule.Type == teardown_types::Command && rule.Executable.empty())
      problem(itemPath("teardown_sequence", i, "executable"),
              "teardown command executable cannot be empty");
    if (rule.Type == teardown_types::KillProcess && rule.ProcessName.empty())
      problem(itemPath("teardown_sequence", i, "process_name"),
              "teardown kill_process process_name cannot be empty");
  }
  return problems;
}

Result<void> Workspace::Validate() const {
  auto problems = validationProblems(*this);
  // A document with an empty workspace_id and an empty name fails with "workspace_id cannot be
  // empty".
  if (!problems.empty()) return fail(std::move(problems.front().message));
  return {};
}

Result<Workspace> readWorkspaceFile(const std::filesystem::path& path) {
  // A file over maxWorkspaceFileSize fails here, as a failure to open.
  auto text = readFileUpTo(path, maxWorkspaceFileSize);
  if (!text) return failWrap("failed to open workspace file", text.error());
  auto workspace = decodeWorkspace(*text);
  if (!workspace) return failWrap("failed to parse workspace JSON", workspace.error());
  return workspace;
}

Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path) {
  auto workspace = readWorkspaceFile(path);
  // Read and decode errors are returned with their own wrapped messages. Only validation failures
  // get the "invalid workspace configuration" prefix.
  if (!workspace) return workspace;
  if (auto valid = workspace->Validate(); !valid)
    return failWrap("invalid workspace configuration", valid.error());
  return workspace;
}

}  // namespace vh
