#pragma once
// `vornhall validate FILE...`: checks workspace files with the program's own reader and rules.
// It reads only the files it is given, so it needs no running program and no configuration.

#include <string>
#include <vector>

#include "app/cli/command_line.h"

namespace vh::cli {

// One line per problem on standard error ("FILE: PATH: MESSAGE", or "FILE: MESSAGE" for a file
// that does not read, whose message names the field where the reader knows it), one line per
// valid file on standard output; exit status 1 when any file is invalid.
Answer validateWorkspaceFiles(const std::vector<std::string>& files, const Translate& translate);

}  // namespace vh::cli
