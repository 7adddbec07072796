/*
 * Builds the text KWin runs for each script: a JSON `request` literal holding the caller's data
 * and the report address, then a shared ECMAScript prelude, then one of the script bodies below.
 * The prelude gives every body the same report call, the back-to-front window list, the lookup by
 * internal id, the filter for placeable windows and the reading and writing of a frame, so each
 * body differs only in what it asks of `workspace`. One-shot bodies call vhReport once. The two
 * standing bodies report once at load and then again on each KWin signal they connect.
 */
#include "os/linux/kwin/kwin_scripts.h"

namespace vh::os::kwin {

namespace {

// Shared by every script: the report, the window lookup by id and a window's record. Plain
// ECMAScript 5, which every KWin script engine reads.
constexpr std::string_view prelude = R"js(
function vhReport(result) {
  callDBus(request.service, request.path, "org.vornhall.KWinReports", "Report", request.token,
           JSON.stringify(result));
}
// Back to front: by each window's place in the stacking order where KWin tells it, otherwise
// in the order the windows came.
function vhWindows() {
  var list = workspace.clientList(), all = [];
  for (var i = 0; i < list.length; ++i) all.push(list[i]);
  all.sort(function(a, b) { return (a.stackingOrder || 0) - (b.stackingOrder || 0); });
  return all;
}
function vhId(c) { return String(c.internalId); }
function vhFind(id) {
  var all = workspace.clientList();
  for (var i = 0; i < all.length; ++i)
    if (vhId(all[i]) === id) return all[i];
  return null;
}
function vhPlaceable(c) {
  return c.normalWindow || c.dialog || c.desktopWindow || c.dock;
}
function vhFrame(c) {
  var g = c.frameGeometry;
  return {x: Math.round(g.x), y: Math.round(g.y), width: Math.round(g.width),
          height: Math.round(g.height)};
}
function vhSetFrame(c, r) {
  c.frameGeometry = {x: r.x, y: r.y, width: r.width, height: r.height};
}
)js";

}  // namespace

std::string scriptText(std::string_view body, const ReportAddress& address,
                       const nlohmann::json& data) {
  // Data that is not an object (null, an array, a number) gives way to an empty object, so the
  // three address keys always have an object to land in; keys of those names in `data` are
  // overwritten.
  nlohmann::json request = data.is_object() ? data : nlohmann::json::object();
  request["service"] = address.service;
  request["path"] = address.path;
  request["token"] = address.token;
  // ASCII only, with bytes that are not UTF-8 replaced: the literal is valid in any engine and
  // no title can end it early.
  std::string literal = request.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  // The literal comes first so that vhReport in the prelude and every body can read
  // request.service, request.path, request.token and the caller's fields.
  std::string text = "var request = " + literal + ";\n";
  text += prelude;
  text += body;
  return text;
}

namespace scripts {

// Walks vhWindows' back-to-front array from its end, so the report lists windows front to back. It
// skips windows that are not normal, dialog, desktop or dock. It reports a pid that is not
// positive as 0. otherDesktop is true only for a window on one numbered desktop that is not the
// current one.
const std::string_view listWindows = R"js(
var all = vhWindows();
var out = [];
for (var i = all.length - 1; i >= 0; --i) {
  var c = all[i];
  if (!vhPlaceable(c)) continue;
  var f = vhFrame(c);
  out.push({id: vhId(c), pid: c.pid > 0 ? c.pid : 0, title: String(c.caption || ""),
            "class": String(c.resourceClass || ""), x: f.x, y: f.y, width: f.width,
            height: f.height, minimised: !!c.minimized,
            otherDesktop: !c.onAllDesktops && c.desktop > 0 && c.desktop !== workspace.currentDesktop,
            shell: !!(c.desktopWindow || c.dock), hidden: !!c.hidden});
}
var active = workspace.activeClient;
vhReport({windows: out, active: active ? vhId(active) : ""});
)js";

// Uses KWin.ScreenArea where the engine exposes it and the fixed number otherwise. It reports one
// clientArea per screen index, 0 to numScreens - 1, measured on the current desktop.
const std::string_view monitors = R"js(
var out = [];
var area = (typeof KWin !== "undefined" && KWin.ScreenArea !== undefined) ? KWin.ScreenArea : 7;
for (var i = 0; i < workspace.numScreens; ++i) {
  var a = workspace.clientArea(area, i, workspace.currentDesktop);
  out.push({x: a.x, y: a.y, width: a.width, height: a.height});
}
vhReport({monitors: out});
)js";

// The checks run in order: gone, full screen, not moveable, then size. A window that cannot resize
// is refused only when the requested width or height differs from its rounded frame, so it can
// still be moved at its own size. After unminimising and setting the frame, the frame is read
// back, and it may differ from the request.
const std::string_view place = R"js(
var c = vhFind(request.id);
if (!c) {
  vhReport({refused: "the window is gone"});
} else if (c.fullScreen) {
  vhReport({refused: "the window is full screen"});
} else if (!c.moveable) {
  vhReport({refused: "KWin does not let the window move"});
} else if (!c.resizeable && (Math.round(c.frameGeometry.width) !== request.width ||
                             Math.round(c.frameGeometry.height) !== request.height)) {
  vhReport({refused: "KWin does not let the window change its size"});
} else {
  c.minimized = false;
  vhSetFrame(c, request);
  vhReport({placed: true, frame: vhFrame(c)});
}
)js";

// Each step runs only where it applies, and setMaximize is called only if the engine has it.
// restored is false only when no window has the id; a found window always reports true, whatever
// KWin kept.
const std::string_view restore = R"js(
var c = vhFind(request.id);
if (c) {
  if (c.fullScreen) c.fullScreen = false;
  if (c.setMaximize) c.setMaximize(false, false);
  if (!c.onAllDesktops && c.desktop > 0 && c.desktop !== workspace.currentDesktop)
    c.desktop = workspace.currentDesktop;
  c.minimized = false;
}
vhReport({restored: !!c});
)js";

// One change per run. For "desktop" only the upper bound is checked against workspace.desktops.
// Most branches read the property back after setting it, so arranged false means KWin did not keep
// the change. An unknown change is refused with its name.
const std::string_view arrange = R"js(
var c = vhFind(request.id);
var change = request.change;
if (!c) {
  vhReport({refused: "the window is gone"});
} else if (change === "desktop") {
  // KWin 5 counts its desktops in workspace.desktops and numbers a window's desktop from 1.
  if (request.desktop > workspace.desktops) {
    vhReport({refused: "there is no virtual desktop " + request.desktop + " (KWin has " +
                       workspace.desktops + ")"});
  } else {
    c.desktop = request.desktop;
    vhReport({arranged: c.desktop === request.desktop});
  }
} else if (change === "allDesktops") {
  c.onAllDesktops = true;
  vhReport({arranged: !!c.onAllDesktops});
} else if (change === "keepAbove") {
  c.keepAbove = true;
  vhReport({arranged: !!c.keepAbove});
} else if (change === "minimise") {
  if (!c.minimizable) {
    vhReport({refused: "KWin does not let the window minimise"});
  } else {
    c.minimized = true;
    vhReport({arranged: !!c.minimized});
  }
} else if (change === "maximise") {
  if (!c.maximizable) {
    vhReport({refused: "KWin does not let the window maximise"});
  } else {
    // Applied as the program takes its new size; KWin reports nothing to read back at once.
    c.setMaximize(true, true);
    vhReport({arranged: true});
  }
} else {
  vhReport({refused: "no such change: " + change});
}
)js";

// target counts from 1: on desktop 2, target 1 stays on 2 and target 3 goes to 4. With only 3
// desktops, the count is first raised to 4. Both numbers are read back after the change.
const std::string_view switchDesktop = R"js(
var wanted = workspace.currentDesktop + request.target - 1;
if (workspace.desktops < wanted) workspace.desktops = wanted;
workspace.currentDesktop = wanted;
vhReport({desktop: workspace.currentDesktop, desktops: workspace.desktops});
)js";

// Hooks the caption, frame and minimised signals of every window present at load and of each one
// added later. The "watching" report, with id "", goes out first and is the one start awaits. The
// active window, if any, is then reported as activated.
const std::string_view watchWindows = R"js(
function vhEvent(kind, c) {
  vhReport({event: kind, id: c ? vhId(c) : ""});
}
function vhWatch(c) {
  c.captionChanged.connect(function() { vhEvent("changed", c); });
  c.frameGeometryChanged.connect(function() { vhEvent("changed", c); });
  c.minimizedChanged.connect(function() { vhEvent("changed", c); });
}
var existing = workspace.clientList();
for (var i = 0; i < existing.length; ++i) vhWatch(existing[i]);
workspace.clientAdded.connect(function(c) { vhWatch(c); vhEvent("added", c); });
workspace.clientRemoved.connect(function(c) { vhEvent("removed", c); });
workspace.clientActivated.connect(function(c) { vhEvent("activated", c); });
vhEvent("watching", null);
if (workspace.activeClient) vhEvent("activated", workspace.activeClient);
)js";

// Only windows added after load are considered. A pid, when given, must match. The title, expected
// in lower case, must occur in the lowercased caption. With neither a pid nor a title, nothing
// matches. A window that does not match yet is rechecked on each caption change. vhDone makes the
// first match the only one placed.
const std::string_view placeOnArrival = R"js(
var vhDone = false;
function vhMatches(c) {
  if (!vhPlaceable(c)) return false;
  if (request.pid && c.pid !== request.pid) return false;
  if (!request.pid && !request.title) return false;
  if (request.title && String(c.caption || "").toLowerCase().indexOf(request.title) < 0)
    return false;
  return true;
}
function vhConsider(c) {
  if (vhDone || !vhMatches(c)) return;
  vhDone = true;
  vhSetFrame(c, request);
  vhReport({placed: vhId(c), frame: vhFrame(c)});
}
workspace.clientAdded.connect(function(c) {
  vhConsider(c);
  if (!vhDone) c.captionChanged.connect(function() { vhConsider(c); });
});
vhReport({waiting: true});
)js";

}  // namespace scripts

}  // namespace vh::os::kwin
