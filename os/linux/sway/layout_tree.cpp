/*
 * Turns sway's JSON replies into plain records. Each reply first goes through parseReply, which
 * rejects over-deep nesting before parsing. Helper lookups return a fallback for a missing or
 * wrongly typed key, so odd fields never fail a read. readWindows starts Walk at the root, which
 * recurses through outputs, workspaces and containers. The context (workspace, visibility,
 * scratchpad) is copied down, and each container holding a view becomes one SwayWindow.
 */
#include "os/linux/sway/layout_tree.h"

#include <algorithm>

#include "base/json.h"

namespace vh::os::sway {
namespace {

using json::Value;

constexpr std::string_view scratchpadWorkspace = "__i3_scratch";

// The depth check runs on the raw text, so a hostile nesting depth is refused before the parser
// recurses into it.
Result<Value> parseReply(std::string_view reply, std::string_view what) {
  if (json::nestingTooDeep(reply))
    return failf("sway: the {} reply nests deeper than any real one", what);
  auto parsed = json::parseFirst(reply);
  if (!parsed) return failWrap(fmt::format("sway: unreadable {} reply", what), parsed.error());
  return parsed;
}

std::string text(const Value& node, const char* key) {
  auto found = node.find(key);
  return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int64_t number(const Value& node, const char* key, int64_t otherwise) {
  auto found = node.find(key);
  return found != node.end() && found->is_number_integer() ? found->get<int64_t>() : otherwise;
}

bool flag(const Value& node, const char* key) {
  auto found = node.find(key);
  return found != node.end() && found->is_boolean() && found->get<bool>();
}

// For example, a width of 3000000000 becomes 2147483647 rather than wrapping to a negative number.
int32_t clampedInt(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A node without an object "rect" gets a default Rect. A missing coordinate reads as 0.
Rect rectOf(const Value& node) {
  auto found = node.find("rect");
  if (found == node.end() || !found->is_object()) return {};
  return Rect::atCorner(clampedInt(number(*found, "x", 0)), clampedInt(number(*found, "y", 0)),
                        clampedInt(number(*found, "width", 0)),
                        clampedInt(number(*found, "height", 0)));
}

// The static empty array lets callers hold a reference to the result even when the key is absent.
const Value& children(const Value& node, const char* key) {
  static const Value none = Value::array();
  auto found = node.find(key);
  return found != node.end() && found->is_array() ? *found : none;
}

// The children of a container, floating ones first, each group in its focus order: the ids in
// the container's "focus" list come first in that order, any others after them as listed.
std::vector<const Value*> childrenFrontToBack(const Value& node) {
  std::vector<int64_t> focusOrder;
  for (const Value& id : children(node, "focus"))
    if (id.is_number_integer()) focusOrder.push_back(id.get<int64_t>());
  // An id absent from the focus list ranks as focusOrder.size(). All such children tie, so the
  // stable sort keeps them in listed order. For example, focus [7, 3] and nodes 3, 5, 7 become 7,
  // 3, 5.
  auto rank = [&](const Value& child) {
    auto at = std::find(focusOrder.begin(), focusOrder.end(), number(child, "id", -1));
    return at - focusOrder.begin();
  };
  std::vector<const Value*> ordered;
  for (const char* key : {"floating_nodes", "nodes"}) {
    size_t groupStart = ordered.size();
    for (const Value& child : children(node, key))
      if (child.is_object()) ordered.push_back(&child);
    // Sorting only from groupStart keeps every floating child ahead of every tiled one.
    std::stable_sort(ordered.begin() + static_cast<std::ptrdiff_t>(groupStart), ordered.end(),
                     [&](const Value* a, const Value* b) { return rank(*a) < rank(*b); });
  }
  return ordered;
}

// A node counts as a view when it has an integer pid, or an app_id or window_properties key of any
// value.
bool holdsView(const Value& node) {
  auto found = node.find("pid");
  if (found != node.end() && found->is_number_integer()) return true;
  return node.contains("app_id") || node.contains("window_properties");
}

// A Wayland view has app_id; an XWayland one falls back to window_properties' class, and a view
// with neither gets an empty string.
std::string appIdOf(const Value& node) {
  std::string appId = text(node, "app_id");
  if (!appId.empty()) return appId;
  auto properties = node.find("window_properties");
  return properties != node.end() && properties->is_object() ? text(*properties, "class")
                                                             : std::string();
}

struct Walk {
  std::vector<SwayWindow> windows;

  // `where` carries the workspace and visibility of the enclosing nodes. Each level works on a
  // copy, so siblings never see each other's changes.
  void visit(const Value& node, const SwayWindow& where, bool floating) {
    std::string type = text(node, "type");
    if (type == "workspace") {
      visitWorkspace(node, where);
      return;
    }
    if (type == "output") {
      visitOutput(node, where);
      return;
    }
    // A view container is a leaf here; nothing below it is walked.
    if ((type == "con" || type == "floating_con") && holdsView(node)) {
      SwayWindow w = where;
      w.conId = number(node, "id", 0);
      // A negative or missing pid becomes 0, and anything above UINT32_MAX is cut to that value.
      w.pid = static_cast<ProcessId>(std::clamp<int64_t>(number(node, "pid", 0), 0, UINT32_MAX));
      w.appId = appIdOf(node);
      w.title = text(node, "name");
      w.rect = rectOf(node);
      // A window counts as floating either because an ancestor passed it down or because sway
      // typed its own container floating_con.
      w.floating = floating || type == "floating_con";
      w.fullscreen = number(node, "fullscreen_mode", 0) != 0;
      w.focused = flag(node, "focused");
      windows.push_back(std::move(w));
      return;
    }
    auto floatingChildren = children(node, "floating_nodes");
    for (const Value* child : childrenFrontToBack(node)) {
      bool childFloating = floating || std::any_of(floatingChildren.begin(), floatingChildren.end(),
                                                   [&](const Value& f) { return &f == child; });
      visit(*child, where, childFloating);
    }
  }

  void visitOutput(const Value& output, const SwayWindow& where) {
    // When the reply has no current_workspace, the first workspace in focus order is taken as the
    // shown one.
    std::string shown = text(output, "current_workspace");
    std::vector<const Value*> workspaces = childrenFrontToBack(output);
    for (const Value* workspace : workspaces) {
      SwayWindow inside = where;
      std::string name = text(*workspace, "name");
      inside.onVisibleWorkspace = shown.empty() ? workspace == workspaces.front() : name == shown;
      // visit dispatches on the node's type, so a workspace child reaches visitWorkspace through
      // it.
      visit(*workspace, inside, false);
    }
  }

  void visitWorkspace(const Value& workspace, const SwayWindow& where) {
    SwayWindow inside = where;
    inside.workspace = text(workspace, "name");
    inside.workspaceNumber = number(workspace, "num", -1);
    inside.inScratchpad = inside.workspace == scratchpadWorkspace;
    // The scratchpad never counts as visible, whatever its output reports.
    if (inside.inScratchpad) inside.onVisibleWorkspace = false;
    for (const Value* child : childrenFrontToBack(workspace)) visit(*child, inside, false);
  }
};

}  // namespace

Result<std::vector<SwayWindow>> readWindows(std::string_view getTreeReply) {
  auto tree = parseReply(getTreeReply, "get_tree");
  if (!tree) return std::unexpected(tree.error());
  // Only an object whose type is "root" is accepted, so a reply for a different request cannot be
  // walked as a tree.
  if (!tree->is_object() || text(*tree, "type") != "root")
    return fail("sway: the get_tree reply is not a layout tree");
  Walk walk;
  walk.visit(*tree, SwayWindow{}, false);
  return std::move(walk.windows);
}

Result<std::vector<RawMonitor>> readOutputs(std::string_view getOutputsReply) {
  auto outputs = parseReply(getOutputsReply, "get_outputs");
  if (!outputs) return std::unexpected(outputs.error());
  if (!outputs->is_array()) return fail("sway: the get_outputs reply is not a list of outputs");
  std::vector<RawMonitor> monitors;
  for (const Value& output : *outputs) {
    // Inactive outputs and outputs with an empty or negative size are skipped, because they have
    // no area to place windows on.
    if (!output.is_object() || !flag(output, "active")) continue;
    Rect r = rectOf(output);
    if (r.width() <= 0 || r.height() <= 0) continue;
    monitors.push_back({r.Left, r.Top, r.width(), r.height(), false});
  }
  return monitors;
}

Result<std::optional<int64_t>> readFocusedWorkspaceNumber(std::string_view getWorkspacesReply) {
  auto workspaces = parseReply(getWorkspacesReply, "get_workspaces");
  if (!workspaces) return std::unexpected(workspaces.error());
  if (!workspaces->is_array())
    return fail("sway: the get_workspaces reply is not a list of workspaces");
  for (const Value& workspace : *workspaces) {
    if (!workspace.is_object() || !flag(workspace, "focused")) continue;
    // Only the first focused workspace is read. A missing or negative num yields nullopt, as does
    // a reply with no focused workspace.
    int64_t num = number(workspace, "num", -1);
    return num >= 0 ? std::optional<int64_t>(num) : std::nullopt;
  }
  return std::optional<int64_t>();
}

Result<void> readCommandOutcome(std::string_view runCommandReply) {
  auto outcomes = parseReply(runCommandReply, "run_command");
  if (!outcomes) return std::unexpected(outcomes.error());
  if (!outcomes->is_array()) return fail("sway: the run_command reply is not a list of outcomes");
  // The outcomes are checked in order, and the first one without "success": true ends the read. An
  // empty list counts as success.
  for (const Value& outcome : *outcomes) {
    if (!outcome.is_object()) return fail("sway: the run_command reply holds a non-object");
    if (flag(outcome, "success")) continue;
    std::string error = text(outcome, "error");
    return failf("sway refused the command: {}", error.empty() ? "no reason given" : error);
  }
  return {};
}

}  // namespace vh::os::sway
