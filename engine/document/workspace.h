#pragma once
// The workspace document: what to launch, where to place each window, and how to take it all
// down again. Stored as one JSON file per workspace.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "base/json_document.h"
#include "base/list.h"

namespace vh {

// Launch step and teardown rule types are plain words; unknown words load and save fine.
using StepType = std::string;
using TeardownType = std::string;

namespace step_types {
inline constexpr std::string_view Application = "application";
inline constexpr std::string_view BackgroundProcess = "background_process";
inline constexpr std::string_view CloseApplication = "close_application";
inline constexpr std::string_view URL = "url";
inline constexpr std::string_view SteamGame = "steam_game";
inline constexpr std::string_view XboxGame = "xbox_game";
inline constexpr std::string_view EAGame = "ea_game";
inline constexpr std::string_view BattleNetGame = "battlenet_game";
inline constexpr std::string_view HealthCheck = "health_check";
inline constexpr std::string_view SystemTheme = "system_theme";
inline constexpr std::string_view MediaTrigger = "media_trigger";
}  // namespace step_types

namespace teardown_types {
inline constexpr std::string_view Command = "command";
inline constexpr std::string_view KillProcess = "kill_process";
}  // namespace teardown_types

namespace window_states {
inline constexpr std::string_view Normal = "normal";
inline constexpr std::string_view Minimised = "minimised";
inline constexpr std::string_view Maximised = "maximised";
}  // namespace window_states

struct WindowRules {
  std::string TitleMatch;
  int64_t Monitor = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // What the window becomes once placed. Each is left out of the stored form at its default,
  // which leaves the window as the desktop shows it, so a document without them reads as before.
  int64_t VirtualDesktop = 0;  // 1 for the first desktop; 0 leaves the window where it opens
  std::string State = {};      // a window_states word; empty means normal
  bool AllDesktops = false;
  bool AlwaysOnTop = false;
  bool operator==(const WindowRules&) const = default;
};

struct LaunchStep {
  int64_t Step = 0;
  StepType Type;
  std::string Executable;
  List<std::string> Arguments;
  bool WaitForCompletion = false;
  std::optional<vh::WindowRules> WindowRules;
  int64_t TimeoutSeconds = 0;
  // The folder the program starts in; empty: the step type's own choice.
  std::string WorkingDirectory;
  bool operator==(const LaunchStep&) const = default;
};

struct TeardownStep {
  TeardownType Type;
  std::string Executable;
  List<std::string> Arguments;
  std::string ProcessName;
  bool operator==(const TeardownStep&) const = default;
};

struct Workspace {
  std::string WorkspaceID;
  std::string Name;
  std::string Hotkey;
  List<LaunchStep> LaunchSequence;
  List<TeardownStep> TeardownSequence;
  int64_t VirtualDesktop = 0;
  std::string Icon;

  // The first failed rule's message, in the fixed order of the checks.
  Result<void> Validate() const;
  bool operator==(const Workspace&) const = default;
};

// Reading and writing by the document's JSON rules, from a parsed tree (a bridge message) or a
// document read in one pass (a stored file).
Result<void> readValue(const json::Value& value, WindowRules& out, const std::string& path);
Result<void> readValue(const json::Value& value, LaunchStep& out, const std::string& path);
Result<void> readValue(const json::Value& value, TeardownStep& out, const std::string& path);
Result<void> readValue(const json::Value& value, Workspace& out, const std::string& path);
Result<void> readValue(const json::Node& value, WindowRules& out, const std::string& path);
Result<void> readValue(const json::Node& value, LaunchStep& out, const std::string& path);
Result<void> readValue(const json::Node& value, TeardownStep& out, const std::string& path);
Result<void> readValue(const json::Node& value, Workspace& out, const std::string& path);

// The stored form as a JSON value (for the page).
json::Value toJson(const Workspace& workspace);

// Decodes the first JSON value of the text into a fresh document (no validation).
Result<Workspace> decodeWorkspace(std::string_view text);
// The stored form: two-space indent, keys in field order, omitted keys left out.
std::string encodeWorkspace(const Workspace& workspace);

// The largest stored document that is read. A document is a few kilobytes, and an icon (a data
// URI of an image) at most a few hundred; 4 MiB leaves ample room while keeping a listing of a
// thousand files, or a hostile file copied in, from taking memory without bound.
inline constexpr uint64_t maxWorkspaceFileSize = 4u * 1024 * 1024;

// Opens, decodes and validates a stored document; a file over maxWorkspaceFileSize fails to
// open.
Result<Workspace> LoadWorkspaceFile(const std::filesystem::path& path);

}  // namespace vh
