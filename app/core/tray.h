#pragma once
// The system tray as the host sees it: set up once at start-up (it starts its own task and
// reports nothing when the desktop has no tray host), relabelled when the language changes, and
// the place a desktop notification comes from while the window is out of sight.

#include <string>

namespace vh {

// What became of a workspace that the user asked for away from the window (a hotkey, a focus
// rule, a launcher or the command line).
struct Notice {
  enum class Kind { activated, activationFailed, tornDown, teardownFailed };
  Kind kind = Kind::activated;
  std::string workspaceName;
  std::string problem;  // what failed; empty on success
  bool operator==(const Notice&) const = default;
};

class Tray {
 public:
  virtual ~Tray() = default;
  virtual void setup() = 0;
  // Re-labels the menu items in the language of the tag ("de", "pt-BR", ...).
  virtual void relabel(const std::string& languageTag) = 0;
  // Shows the notice as a desktop notification in the language of the tag; returns at once.
  // Without a notification service on the desktop nothing is shown.
  virtual void notify(const Notice& notice, const std::string& languageTag) = 0;
};

}  // namespace vh
