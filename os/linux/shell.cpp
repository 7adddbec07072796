#include "os/linux/shell.h"

#include <cstdlib>

#include "os/linux/autostart.h"
#include "os/linux/posix_locale.h"
#include "os/linux/spawn.h"

namespace vh::os {

using namespace freedesktop;

Result<void> LinuxShell::ShellExecute(WindowHandle, const std::string&, const std::string& file,
                                      const std::string&, const std::string&, int) {
  // A C string ends at the first NUL: the target would be cut short.
  if (file.find('\0') != std::string::npos) return fail("invalid argument");
  // The target is one argument of xdg-open, never shell text. xdg-open returns once the
  // handler is started, or runs on: either way the call does not wait for it.
  auto started = startDetached({"xdg-open", file});
  if (!started) return failWrap("failed to start xdg-open", started.error());
  return {};
}

Result<void> LinuxShell::SetWindowsTheme(bool dark) {
  auto done = runToCompletion({"gsettings", "set", "org.gnome.desktop.interface", "color-scheme",
                               dark ? "prefer-dark" : "default"});
  if (!done) return failWrap("failed to set the colour scheme", done.error());
  return {};
}

Result<void> LinuxShell::SetAutoStart(bool enable, const std::string& executablePath) {
  return setAutostartEntry(autostartEntryPath(), enable, executablePath);
}

Result<std::string> LinuxShell::GetUserLocale() {
  return userLocale([](const char* name) { return std::getenv(name); });
}

}  // namespace vh::os
