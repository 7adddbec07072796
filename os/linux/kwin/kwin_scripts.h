#pragma once
// The KWin scripts this desktop runs, each a fixed text that reads everything it acts on from one
// data literal, `request`, written in front of it as JSON (ASCII only, so any title or id stays a
// string and never becomes code). Every script sends what it found back as one JSON text through
// `callDBus` to the program's own object: `Report(token, json)`.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vh::os::kwin {

// Where a script sends its report: the program's unique name on the session bus, its object and
// the token that pairs the report with the call waiting for it.
struct ReportAddress {
  std::string service;
  std::string path;
  std::string token;
};

// The interface and method of the program's object that scripts report to.
inline constexpr std::string_view reportInterface = "org.vornhall.KWinReports";
inline constexpr std::string_view reportMethod = "Report";

// The script body with `request` declared in front of it: the report address plus `data`.
std::string scriptText(std::string_view body, const ReportAddress& address,
                       const nlohmann::json& data);

namespace scripts {
// Every managed window, front to back: {"windows": [{id, pid, title, class, x, y, width,
// height, minimised, otherDesktop, shell, hidden}], "active": id}.
extern const std::string_view listWindows;
// The outputs in KWin's order: {"monitors": [{x, y, width, height}]}.
extern const std::string_view monitors;
// data {id, x, y, width, height}: sets the frame; {"placed": true, frame} or {"refused": why}.
extern const std::string_view place;
// data {id}: out of minimised, maximised and full screen, onto the desktop in view.
extern const std::string_view restore;
// data {id, change, desktop}: what a window rule asks beyond the frame, one change a run:
// "desktop" (the 1-based desktop, which must exist), "allDesktops", "keepAbove", "minimise" or
// "maximise"; {"arranged": whether KWin holds it now} or {"refused": why}.
extern const std::string_view arrange;
// data {target}: moves target - 1 desktops on, adding desktops as needed: {"desktop": n}.
extern const std::string_view switchDesktop;
// Stays loaded: reports {"event": "added"|"changed"|"removed"|"activated", "id"} as they happen.
extern const std::string_view watchWindows;
// Stays loaded until it matched: data {pid, title (lower case), x, y, width, height}; places the
// first window KWin manages that belongs to pid (and whose title contains title), or by title
// alone when pid is 0, and reports {"placed": id}.
extern const std::string_view placeOnArrival;
}  // namespace scripts

}  // namespace vh::os::kwin
