#pragma once
// Shell services on a freedesktop desktop: xdg-open, the GNOME colour scheme, an XDG autostart
// entry and the POSIX locale.

#include "os/linux/processes.h"
#include "os/shell.h"

namespace vh::os {

class LinuxShell final : public Shell {
 public:
  // Opens `file` with xdg-open. The verb, parameters, directory and show command of the
  // Windows call have no counterpart (every caller passes "open" and empty values).
  Result<void> ShellExecute(WindowHandle owner, const std::string& verb, const std::string& file,
                            const std::string& parameters, const std::string& directory,
                            int showCommand) override;
  // org.gnome.desktop.interface color-scheme: "prefer-dark" or "default".
  Result<void> SetWindowsTheme(bool dark) override;
  Result<void> SetAutoStart(bool enable, const std::string& executablePath) override;
  Result<std::string> GetUserLocale() override;

 private:
  // Starts the helper programs.
  LinuxProcesses processes_;
};

}  // namespace vh::os
