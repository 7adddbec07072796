#include "app/config/settings.h"

namespace vh {

Result<void> readValue(const json::Value& value, TriggerRule& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("process_name", out.ProcessName), json::field("workspace_id", out.WorkspaceID)});
}

Result<void> readValue(const json::Value& value, AppSettings& out, const std::string& path) {
  return json::readObject(
      value, path,
      {json::field("auto_start_docker", out.AutoStartDocker),
       json::field("auto_start_app", out.AutoStartApp),
       json::field("trigger_rules", out.TriggerRules), json::field("locale", out.Locale),
       json::field("context_view_mode", out.ContextViewMode),
       json::field("template_view_mode", out.TemplateViewMode),
       json::field("notifications", out.Notifications)});
}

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

json::Value toJson(const AppSettings& settings) {
  json::Value v = json::Value::object();
  v["auto_start_docker"] = settings.AutoStartDocker;
  v["auto_start_app"] = settings.AutoStartApp;
  v["trigger_rules"] =
      json::listValue(settings.TriggerRules, [](const TriggerRule& r) { return toJson(r); });
  if (!settings.Locale.empty()) v["locale"] = settings.Locale;
  if (!settings.ContextViewMode.empty()) v["context_view_mode"] = settings.ContextViewMode;
  if (!settings.TemplateViewMode.empty()) v["template_view_mode"] = settings.TemplateViewMode;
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
  auto value = json::parseFirst(text);
  if (!value) return std::unexpected(value.error());
  T record{};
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
