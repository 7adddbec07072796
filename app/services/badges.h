#pragma once
// The two badges the page shows on its cards: the program's own and the Battle.net client's.

#include <string>
#include <vector>

#include "base/error.h"
#include "os/game_icons.h"

namespace vh {

// The program's badge, a 332 x 332 RGBA PNG carried inside the program, as a data URI.
const std::string& defaultIconDataUri();

// The icon of the installed Battle.net client (the launcher battleNetLauncher picks from the
// install locations), or the resolver's error.
Result<std::string> battleNetClientIcon(os::GameIcons& icons,
                                        const std::vector<std::string>& launcherPaths);

}  // namespace vh
