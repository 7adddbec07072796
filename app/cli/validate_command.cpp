#include "app/cli/validate_command.h"

#include <filesystem>

#include "app/config/config_paths.h"
#include "base/utf8_path.h"
#include "engine/document/validation.h"

namespace vh::cli {

namespace {

// The problems of a document that reads: the document's own rules, then the one the library
// adds before it saves or activates (the id names the file).
std::vector<DocumentProblem> problemsOf(const Workspace& workspace) {
  auto problems = validationProblems(workspace);
  if (auto id = checkWorkspaceId(workspace.WorkspaceID); !id)
    problems.push_back({"workspace_id", id.error().message()});
  return problems;
}

}  // namespace

Answer validateWorkspaceFiles(const std::vector<std::string>& files, const Translate& translate) {
  Answer answer;
  for (const std::string& file : files) {
    auto workspace = readWorkspaceFile(pathFromUtf8(file));
    if (!workspace) {
      answer.err += file + ": " + workspace.error().message() + "\n";
      answer.exitStatus = 1;
      continue;
    }
    auto problems = problemsOf(*workspace);
    for (const DocumentProblem& problem : problems)
      answer.err += file + ": " + problem.path + ": " + problem.message + "\n";
    if (!problems.empty()) {
      answer.exitStatus = 1;
      continue;
    }
    answer.out +=
        fillPlaceholders(translate("cli.validate.valid", "{{file}}: valid (workspace {{id}})"),
                         {{"file", file}, {"id", workspace->WorkspaceID}}) +
        "\n";
  }
  return answer;
}

}  // namespace vh::cli
