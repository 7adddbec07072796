#pragma once
// Shell services on a freedesktop desktop: xdg-open, the desktop's colour scheme, an XDG autostart
// entry and the POSIX locale.

#include <chrono>

#include "os/linux/process/processes.h"
#include "os/shell.h"

namespace vh::os {

// How long opening waits for xdg-open's verdict. A target with no handler is refused within
// it; a handler that keeps running in xdg-open's place (a browser started in the foreground)
// has been found, so the wait ends there without an error.
inline constexpr std::chrono::milliseconds openerVerdictLimit{5000};

class LinuxShell final : public Shell {
 public:
  explicit LinuxShell(std::chrono::milliseconds openerLimit = openerVerdictLimit)
      : openerLimit_(openerLimit) {}

  // Opens the target with xdg-open and waits up to the opener limit for its verdict, so that a
  // target nothing can open is an error, as it is on Windows.
  Result<void> open(const std::string& target) override;
  // The colour scheme of the desktop XDG_CURRENT_DESKTOP names, set with that desktop's own
  // tool; an error on a desktop it cannot change, or when the tool is missing.
  Result<void> SetWindowsTheme(bool dark) override;
  Result<void> SetAutoStart(bool enable, const std::string& executablePath) override;
  Result<std::string> GetUserLocale() override;

 private:
  // Starts the helper programs.
  LinuxProcesses processes_;
  std::chrono::milliseconds openerLimit_;
};

}  // namespace vh::os
