/*
 * Maps the host's settings records to and from JSON. Each readValue names the JSON keys of one
 * record's fields and hands them to json::readObject. Each toJson writes the same keys back,
 * leaving out AppSettings fields that hold their defaults. decodeSettings and decodeWindowState
 * parse the first JSON value of a file's text and read it into a fresh record.
 */
#include "app/config/settings.h"

namespace vh {

Result<void> readValue(const json::Value& value, TriggerRule& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("process_name", out.ProcessName), json::field("workspace_id", out.WorkspaceID)});
}

Result<void> readValue(const json::Value& value, ArrangedMonitor& out, const std::string& path) {
  return json::readObject(value, path,
                          {json::field("x", out.X), json::field("y", out.Y),
                           json::field("width", out.Width), json::field("height", out.Height)});
}

Result<void> readValue(const json::Value& value, MonitorRule& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("monitors", out.Monitors), json::field("workspace_id", out.WorkspaceID)});
}

// The read's result is kept aside, so the monitor-rule fix-up below still runs before it is
// returned.
Result<void> readValue(const json::Value& value, AppSettings& out, const std::string& path) {
  auto read = json::readObject(
      value, path,
      {json::field("auto_start_docker", out.AutoStartDocker),
       json::field("auto_start_app", out.AutoStartApp),
       json::field("trigger_rules", out.TriggerRules),
       json::field("monitor_rules", out.MonitorRules), json::field("locale", out.Locale),
       json::field("context_view_mode", out.ContextViewMode),
       json::field("template_view_mode", out.TemplateViewMode),
       json::field("notifications", out.Notifications)});
  // No monitor rules are written as none at all, so an empty list reads as none.
  if (out.MonitorRules.empty()) out.MonitorRules.setNull();
  // The fix-up runs whether or not the read succeeded, and the caller still gets the read's own
  // result.
  return read;
}

// Uses the same keys as ArrangedMonitor but reads into 64-bit fields.
Result<void> readValue(const json::Value& value, WindowState& out, const std::string& path) {
  return json::readObject(value, path,
                          {json::field("x", out.X), json::field("y", out.Y),
                           json::field("width", out.Width), json::field("height", out.Height)});
}

json::Value toJson(const TriggerRule& rule) {
  json::Value v = json::Value::object();
  v["process_name"] = rule.ProcessName;
  v["workspace_id"] = rule.WorkspaceID;
  return v;
}

json::Value toJson(const ArrangedMonitor& monitor) {
  json::Value v = json::Value::object();
  v["x"] = monitor.X;
  v["y"] = monitor.Y;
  v["width"] = monitor.Width;
  v["height"] = monitor.Height;
  return v;
}

json::Value toJson(const MonitorRule& rule) {
  json::Value v = json::Value::object();
  // Each monitor is written through the ArrangedMonitor overload, so the keys match the readValue
  // above.
  v["monitors"] =
      json::listValue(rule.Monitors, [](const ArrangedMonitor& m) { return toJson(m); });
  v["workspace_id"] = rule.WorkspaceID;
  return v;
}

json::Value toJson(const AppSettings& settings) {
  json::Value v = json::Value::object();
  v["auto_start_docker"] = settings.AutoStartDocker;
  v["auto_start_app"] = settings.AutoStartApp;
  // Trigger rules are always written, while monitor_rules below are written only when there are
  // any.
  v["trigger_rules"] =
      json::listValue(settings.TriggerRules, [](const TriggerRule& r) { return toJson(r); });
  // An empty list is left out. Together with the setNull on read, a round trip with no rules keeps
  // the same value.
  if (!settings.MonitorRules.empty())
    v["monitor_rules"] =
        json::listValue(settings.MonitorRules, [](const MonitorRule& r) { return toJson(r); });
  if (!settings.Locale.empty()) v["locale"] = settings.Locale;
  if (!settings.ContextViewMode.empty()) v["context_view_mode"] = settings.ContextViewMode;
  if (!settings.TemplateViewMode.empty()) v["template_view_mode"] = settings.TemplateViewMode;
  // Written only when off. A missing key leaves the default true, because decodeRecord starts from
  // a freshly initialised record.
  if (!settings.Notifications) v["notifications"] = false;
  return v;
}

json::Value toJson(const WindowState& state) {
  json::Value v = json::Value::object();
  v["x"] = state.X;
  v["y"] = state.Y;
  v["width"] = state.Width;
  v["height"] = state.Height;
  return v;
}

namespace {
template <class T>
Result<T> decodeRecord(std::string_view text) {
  // Only the first JSON value is taken from the text.
  auto value = json::parseFirst(text);
  if (!value) return std::unexpected(value.error());
  // A fresh record means keys that are absent keep the struct's defaults; for example, a missing
  // "notifications" stays true.
  T record{};
  // The root path is empty, so error paths begin at the top-level keys.
  if (auto r = readValue(*value, record, ""); !r) return std::unexpected(r.error());
  return record;
}
}  // namespace

Result<AppSettings> decodeSettings(std::string_view text) {
  return decodeRecord<AppSettings>(text);
}
Result<WindowState> decodeWindowState(std::string_view text) {
  return decodeRecord<WindowState>(text);
}

}  // namespace vh
