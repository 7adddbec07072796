#include "engine/document/workspace.h"

namespace vh {

Result<void> readValue(const json::Value& value, WindowRules& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("title_match", out.TitleMatch), json::field("monitor", out.Monitor),
       json::field("x", out.X), json::field("y", out.Y), json::field("width", out.Width),
       json::field("height", out.Height)});
}

Result<void> readValue(const json::Value& value, LaunchStep& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("step", out.Step), json::field("type", out.Type),
       json::field("executable", out.Executable), json::field("arguments", out.Arguments),
       json::field("wait_for_completion", out.WaitForCompletion),
       json::field("window_rules", out.WindowRules),
       json::field("timeout_seconds", out.TimeoutSeconds)});
}

Result<void> readValue(const json::Value& value, TeardownStep& out, const std::string& path) {
  auto read = json::readObject(
      value, path,
      {json::field("type", out.Type), json::field("executable", out.Executable),
       json::field("arguments", out.Arguments), json::field("process_name", out.ProcessName)});
  // The stored form leaves empty teardown arguments out, so "[]" reads as never set: otherwise
  // a saved document would read back as a different one.
  if (read && out.Arguments.empty()) out.Arguments.setNull();
  return read;
}

Result<void> readValue(const json::Value& value, Workspace& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("workspace_id", out.WorkspaceID), json::field("name", out.Name),
       json::field("hotkey", out.Hotkey), json::field("launch_sequence", out.LaunchSequence),
       json::field("teardown_sequence", out.TeardownSequence),
       json::field("virtual_desktop", out.VirtualDesktop), json::field("icon", out.Icon)});
}

json::Value toJson(const WindowRules& rules) {
  json::Value v = json::Value::object();
  v["title_match"] = rules.TitleMatch;
  v["monitor"] = rules.Monitor;
  v["x"] = rules.X;
  v["y"] = rules.Y;
  v["width"] = rules.Width;
  v["height"] = rules.Height;
  return v;
}

json::Value toJson(const LaunchStep& step) {
  json::Value v = json::Value::object();
  v["step"] = step.Step;
  v["type"] = step.Type;
  v["executable"] = step.Executable;
  v["arguments"] = json::listValue(step.Arguments);
  if (step.WaitForCompletion) v["wait_for_completion"] = true;
  if (step.WindowRules) v["window_rules"] = toJson(*step.WindowRules);
  if (step.TimeoutSeconds != 0) v["timeout_seconds"] = step.TimeoutSeconds;
  return v;
}

json::Value toJson(const TeardownStep& step) {
  json::Value v = json::Value::object();
  v["type"] = step.Type;
  if (!step.Executable.empty()) v["executable"] = step.Executable;
  if (!step.Arguments.empty()) v["arguments"] = json::listValue(step.Arguments);
  if (!step.ProcessName.empty()) v["process_name"] = step.ProcessName;
  return v;
}

json::Value toJson(const Workspace& workspace) {
  json::Value v = json::Value::object();
  v["workspace_id"] = workspace.WorkspaceID;
  v["name"] = workspace.Name;
  v["hotkey"] = workspace.Hotkey;
  v["launch_sequence"] =
      json::listValue(workspace.LaunchSequence, [](const LaunchStep& s) { return toJson(s); });
  v["teardown_sequence"] =
      json::listValue(workspace.TeardownSequence, [](const TeardownStep& s) { return toJson(s); });
  if (workspace.VirtualDesktop != 0) v["virtual_desktop"] = workspace.VirtualDesktop;
  if (!workspace.Icon.empty()) v["icon"] = workspace.Icon;
  return v;
}

Result<Workspace> decodeWorkspace(std::string_view text) {
  auto value = json::parseFirst(text);
  if (!value) return std::unexpected(value.error());
  Workspace workspace;
  if (auto r = readValue(*value, workspace, ""); !r) return std::unexpected(r.error());
  return workspace;
}

std::string encodeWorkspace(const Workspace& workspace) {
  return json::write(toJson(workspace));
}

}  // namespace vh
