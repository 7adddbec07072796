#pragma once
// Shell open, theme, sign-in start and the user's locale.

#include <string>

#include "base/error.h"

namespace vh::os {

class Shell {
 public:
  virtual ~Shell() = default;
  // Opens a file, program or address the way a double-click does, with the user's default
  // handler; a target that nothing can open is an error.
  virtual Result<void> open(const std::string& target) = 0;
  virtual Result<void> SetWindowsTheme(bool dark) = 0;
  // Registers (or removes) the program so that it starts when the user signs in.
  virtual Result<void> SetAutoStart(bool enable, const std::string& executablePath) = 0;
  // The user's locale name such as "en-US".
  virtual Result<std::string> GetUserLocale() = 0;
};

}  // namespace vh::os
