#pragma once
// The two JSON files the host owns: settings.json (AppSettings) and window_state.json
// (WindowState), with their reading and writing rules.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "base/list.h"

namespace vh {

struct TriggerRule {
  std::string ProcessName;
  std::string WorkspaceID;
  bool operator==(const TriggerRule&) const = default;
};

struct AppSettings {
  bool AutoStartDocker = false;
  bool AutoStartApp = false;
  List<TriggerRule> TriggerRules;  // never set: written as null
  std::string Locale;              // the texts below are omitted when empty
  std::string ContextViewMode;
  std::string TemplateViewMode;
  // Desktop notifications for workspaces activated or torn down away from the window. On unless
  // the file says otherwise, so it is written only when off.
  bool Notifications = true;
  bool operator==(const AppSettings&) const = default;
};

struct WindowState {
  int64_t X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const WindowState&) const = default;
};

Result<void> readValue(const json::Value& value, TriggerRule& out, const std::string& path);
Result<void> readValue(const json::Value& value, AppSettings& out, const std::string& path);
Result<void> readValue(const json::Value& value, WindowState& out, const std::string& path);

json::Value toJson(const TriggerRule& rule);
json::Value toJson(const AppSettings& settings);
json::Value toJson(const WindowState& state);

// Decodes the first JSON value of a stored file into a fresh record.
Result<AppSettings> decodeSettings(std::string_view text);
Result<WindowState> decodeWindowState(std::string_view text);

}  // namespace vh
