#pragma once
// What the platform's conventions decide when the engine launches programs: the program that
// opens an address with the user's default handler, the variables a launched program must not
// inherit from the host, which folders a program may not work in, and where game store
// launchers are installed. Fixed facts of the
// platform: every function may be called from any thread.

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "os/processes.h"

namespace vh::os {

// The game stores whose games a workspace can start.
enum class GameStore { Steam, Xbox, EA, BattleNet };

class LaunchConventions {
 public:
  virtual ~LaunchConventions() = default;
  // The programs to start, in order, so that the user's default handler opens every address
  // (Windows: one "cmd /c start" with all of them).
  virtual std::vector<StartOptions> addressOpeners(const std::vector<std::string>& addresses) = 0;
  // Upper-case prefixes of the variables that configure the web view hosting the page; a
  // launched program inherits none of them (Windows: WebView2's).
  virtual std::vector<std::string> hostOnlyVariablePrefixes() = 0;
  // Whether a program in this folder must not be given it as its working directory (installed
  // programs cannot write there): it then works in the host's working directory instead.
  virtual bool isProtectedWorkingDirectory(std::string_view directory) = 0;
  // Where the Battle.net launcher may be installed, the usual location first.
  virtual std::vector<std::string> battleNetLauncherPaths() = 0;
  // Nothing when the store's games can be started on this platform; otherwise why not, so a
  // step fails at once with that reason instead of with a missing path (Windows: every store).
  virtual Result<void> storeAvailable(GameStore store) = 0;
};

// A folder of installed programs or of the system as Windows names it: "Program Files" or
// "System32" anywhere in the path, in any letter case.
bool isWindowsSystemFolder(std::string_view directory);

}  // namespace vh::os
