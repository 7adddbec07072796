#pragma once
// Shell services on Windows: ShellExecuteW, the light/dark theme values and the Run key of the
// current user, and the user's locale name. Stateless; any thread.

#include "os/shell.h"

namespace vh::os {

class WindowsShell final : public Shell {
 public:
  // ShellExecuteW with the verb "open", shown as the handler normally shows itself.
  Result<void> open(const std::string& target) override;
  // Writes AppsUseLightTheme and SystemUsesLightTheme, then tells running programs that the
  // colour setting changed.
  Result<void> SetWindowsTheme(bool dark) override;
  // The "Vornhall" value of HKCU's Run key: the quoted executable path, or no value.
  Result<void> SetAutoStart(bool enable, const std::string& executablePath) override;
  Result<std::string> GetUserLocale() override;
};

namespace win {
inline constexpr wchar_t personalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
inline constexpr wchar_t runKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr wchar_t autoStartValue[] = L"Vornhall";
}  // namespace win

}  // namespace vh::os
