#pragma once
// The two JSON files the host owns: settings.json (AppSettings) and window_state.json
// (WindowState), with their reading and writing rules.

#include <compare>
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

// One monitor of a monitor rule's set: its size, and its top-left corner relative to the
// primary monitor's top-left corner, so that the same monitors match wherever the desktop puts
// its origin.
struct ArrangedMonitor {
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const ArrangedMonitor&) const = default;
  auto operator<=>(const ArrangedMonitor&) const = default;
};

// When the attached monitors become this set, the workspace is activated.
struct MonitorRule {
  List<ArrangedMonitor> Monitors;
  std::string WorkspaceID;
  bool operator==(const MonitorRule&) const = default;
};

struct AppSettings {
  bool AutoStartDocker = false;
  bool AutoStartApp = false;
  List<TriggerRule> TriggerRules;  // never set: written as null
  List<MonitorRule> MonitorRules;  // omitted when empty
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
Result<void> readValue(const json::Value& value, ArrangedMonitor& out, const std::string& path);
Result<void> readValue(const json::Value& value, MonitorRule& out, const std::string& path);
Result<void> readValue(const json::Value& value, AppSettings& out, const std::string& path);
Result<void> readValue(const json::Value& value, WindowState& out, const std::string& path);

json::Value toJson(const TriggerRule& rule);
json::Value toJson(const ArrangedMonitor& monitor);
json::Value toJson(const MonitorRule& rule);
json::Value toJson(const AppSettings& settings);
json::Value toJson(const WindowState& state);

// Decodes the first JSON value of a stored file into a fresh record.
Result<AppSettings> decodeSettings(std::string_view text);
Result<WindowState> decodeWindowState(std::string_view text);

}  // namespace vh
