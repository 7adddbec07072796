#pragma once
// Checking a workspace document rule by rule, for a caller that reports every problem with the
// field it concerns (`vornhall validate`) rather than the first message (Workspace::Validate).

#include <filesystem>
#include <string>
#include <vector>

#include "engine/document/workspace.h"

namespace vh {

// A rule of Validate that a document breaks: the field it concerns, as a path from the document
// ("launch_sequence[1].executable", items counted from 0), and the rule's message.
struct DocumentProblem {
  std::string path;
  std::string message;
  bool operator==(const DocumentProblem&) const = default;
};

// Every rule the document breaks, in Validate's order: the first is the one Validate reports.
std::vector<DocumentProblem> validationProblems(const Workspace& workspace);

// Opens and decodes a stored document as LoadWorkspaceFile does, with its messages, but leaves
// validating to the caller.
Result<Workspace> readWorkspaceFile(const std::filesystem::path& path);

}  // namespace vh
