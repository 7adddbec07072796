/*
 * Turns the platform's monitor and captured-window records into JSON objects with snake_case keys,
 * writing a window's state as the word a workspace's window rules use.
 */
#include "app/core/platform_json.h"

#include "engine/document/workspace.h"

namespace vh::os {
namespace {

// The words a workspace's window rules use.
std::string_view stateWord(CapturedState state) {
  // Minimised and maximised map to their own words; normal, and any value outside the three cases,
  // falls through to the Normal word.
  switch (state) {
    case CapturedState::minimised:
      return window_states::Minimised;
    case CapturedState::maximised:
      return window_states::Maximised;
    case CapturedState::normal:
      break;
  }
  return window_states::Normal;
}

}  // namespace

json::Value toJson(const Monitor& monitor) {
  json::Value v = json::Value::object();
  v["index"] = monitor.Index;
  v["x"] = monitor.X;
  v["y"] = monitor.Y;
  v["width"] = monitor.Width;
  v["height"] = monitor.Height;
  v["is_primary"] = monitor.IsPrimary;
  return v;
}

json::Value toJson(const CapturedWindow& window) {
  json::Value v = json::Value::object();
  v["title"] = window.Title;
  v["executable"] = window.Executable;
  v["monitor"] = window.Monitor;
  v["x"] = window.X;
  v["y"] = window.Y;
  v["width"] = window.Width;
  v["height"] = window.Height;
  v["arguments"] = window.Arguments;
  v["working_directory"] = window.WorkingDirectory;
  // The word is a string_view, so it is copied into a std::string before it is stored as a JSON
  // value.
  v["state"] = std::string(stateWord(window.State));
  v["virtual_desktop"] = window.VirtualDesktop;
  v["all_desktops"] = window.AllDesktops;
  v["always_on_top"] = window.AlwaysOnTop;
  return v;
}

}  // namespace vh::os
