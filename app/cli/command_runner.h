#pragma once
// Answers a command with an App: the running program's for the workspace commands (activate,
// teardown, list), or a fresh one when none runs. Opening the window is the caller's.

#include "app/cli/command_line.h"
#include "app/core/app.h"
#include "app/page/tray_texts.h"

namespace vh::cli {

Answer runCommand(App& app, const Command& command, const Translate& translate);

// Help, the version, validating files and a command line that does not read are answered by
// the process that was started, whether or not a program already runs.
bool answeredWhereStarted(const Command& command);

// Why activating the id would fail at once (an unknown id, a file that does not load), or
// nothing when it can start. Checked before a program is started just to activate.
std::optional<Answer> activationRefusal(App& app, const std::string& id,
                                        const Translate& translate);

// The catalogue texts of a language tag, as the tray reads them.
Translate catalogueTranslate(std::string languageTag, tray::CatalogueSource catalogues);

}  // namespace vh::cli
