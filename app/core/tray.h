#pragma once
// The system tray as the host sees it: set up once at start-up (it starts its own task and
// reports nothing when the desktop has no tray host) and relabelled when the language changes.

#include <string>

namespace vh {

class Tray {
 public:
  virtual ~Tray() = default;
  virtual void setup() = 0;
  // Re-labels the menu items in the language of the tag ("de", "pt-BR", ...).
  virtual void relabel(const std::string& languageTag) = 0;
};

}  // namespace vh
