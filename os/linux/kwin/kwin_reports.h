#pragma once
// What KWin scripts report, read into the desktop's records. Every reader checks each field's
// type, so a script's unexpected answer is an error naming KWin, never a guess.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "os/desktop.h"

namespace vh::os::kwin {

// One window of a listing, by KWin's own id; the handle is left for the desktop to give.
struct ReportedWindow {
  std::string id;
  ListedWindow window;
  bool hidden = false;
};

struct ReportedListing {
  std::vector<ReportedWindow> windows;  // front to back
  std::string active;                   // KWin's id of the active window, "" when none
};

Result<ReportedListing> readWindowListing(const nlohmann::json& report);
// The outputs; the first KWin names is taken as the primary.
Result<std::vector<RawMonitor>> readMonitors(const nlohmann::json& report);
// A frame {x, y, width, height} as an outer rectangle.
Result<Rect> readFrame(const nlohmann::json& frame);
// A placement's outcome: the frame KWin holds now, or what KWin answered when it refused.
Result<Rect> readPlacement(const nlohmann::json& report);
// An arrangement's outcome (desktop, kept above, state): done, or what KWin answered.
Result<void> readArrangement(const nlohmann::json& report);

}  // namespace vh::os::kwin
