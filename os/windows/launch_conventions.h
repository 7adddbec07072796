#pragma once
// Launch conventions on Windows: the command interpreter's "start" opens addresses, WebView2 is
// the web view whose settings a launched program must not inherit, and every game store exists.

#include "os/launch_conventions.h"

namespace vh::os {

class WindowsLaunchConventions final : public LaunchConventions {
 public:
  // One "cmd /c start" with all of them. The command interpreter reads its command line with
  // rules of its own: each address reaches it with its special characters escaped, so an
  // address never runs a command of its own.
  std::vector<StartOptions> addressOpeners(const std::vector<std::string>& addresses) override;
  std::vector<std::string> hostOnlyVariablePrefixes() override;
  // "Program Files" and "System32" folders.
  bool isProtectedWorkingDirectory(std::string_view directory) override;
  std::vector<std::string> battleNetLauncherPaths() override;
  Result<void> storeAvailable(GameStore) override { return {}; }
};

// The address as the command interpreter must see it to pass it on unchanged: blanks, quotes
// and control characters percent-encoded (no address holds them as they are, and unquoted the
// text needs no quoting by the process starter), then & | < > ^ ( ) % ! escaped with a caret.
std::string commandInterpreterAddress(std::string_view address);

}  // namespace vh::os
