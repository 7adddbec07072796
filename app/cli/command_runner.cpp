/*
 * Answers a parsed Command with an exit status and texts for standard output and error. runCommand
 * dispatches on the kind: the workspace commands read and change state through the App, validate
 * goes to validateWorkspaceFiles, and help, version and invalid lines use command_line's texts.
 * failure and success make each non-empty text end with a newline, so callers can write it as is.
 * activationRefusal is also exported for checking an id before a program is started, and
 * catalogueTranslate builds a Translate from a language's catalogues.
 */
#include "app/cli/command_runner.h"

#include <algorithm>

#include "app/cli/validate_command.h"
#include "app/services/app_info.h"
#include "base/json.h"

namespace vh::cli {

namespace {

Answer failure(std::string text, int status = 1) {
  // A failure text always ends with a newline, so even an empty problem prints one line break.
  if (!text.ends_with('\n')) text += '\n';
  return {.exitStatus = status, .err = std::move(text)};
}

Answer success(std::string text) {
  // An empty success text stays empty, so the answer prints nothing rather than a bare newline.
  if (!text.empty() && !text.ends_with('\n')) text += '\n';
  return {.out = std::move(text)};
}

// Columns are padded by characters, not bytes, so names in any script line up.
size_t characterCount(std::string_view text) {
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per code point.
  // For example, "é" is 0xC3 0xA9 and counts as 1.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string padded(std::string_view text, size_t width) {
  std::string cell(text);
  // The min keeps the subtraction from wrapping when the text is already wider than the column.
  // With width 4, "ab" becomes "ab  " and "abcdef" is left as is.
  cell.append(width - std::min(width, characterCount(text)), ' ');
  return cell;
}

std::string activeId(App& app) {
  auto active = app.GetActiveWorkspace();
  // An empty string stands for "nothing active". The JSON writer turns it into null, and the table
  // marks no row.
  return active ? active->WorkspaceID : std::string();
}

std::string listAsJson(const std::vector<Workspace>& workspaces, const std::string& active) {
  json::Value list = json::Value::array();
  for (const Workspace& ws : workspaces) {
    list.push_back(json::Value{{"id", ws.WorkspaceID},
                               {"name", ws.Name},
                               {"hotkey", ws.Hotkey},
                               {"active", ws.WorkspaceID == active}});
  }
  // "active" is null when no workspace is active, and otherwise holds the id.
  json::Value document{{"active", active.empty() ? json::Value(nullptr) : json::Value(active)},
                       {"workspaces", std::move(list)}};
  return json::write(document);
}

// One line per workspace under a header; a star marks the active one.
std::string listAsTable(const std::vector<Workspace>& workspaces, const std::string& active,
                        const Translate& translate) {
  std::string idHeader = translate("cli.list.id", "ID");
  std::string nameHeader = translate("cli.list.name", "NAME");
  std::string hotkeyHeader = translate("cli.list.hotkey", "HOTKEY");
  // The hotkey is the last column and is never padded, so it needs no width.
  size_t idWidth = characterCount(idHeader), nameWidth = characterCount(nameHeader);
  for (const Workspace& ws : workspaces) {
    idWidth = std::max(idWidth, characterCount(ws.WorkspaceID));
    nameWidth = std::max(nameWidth, characterCount(ws.Name));
  }
  auto row = [&](std::string_view mark, std::string_view id, std::string_view name,
                 std::string_view hotkey) {
    std::string line = std::string(mark) + " " + padded(id, idWidth) + "  " +
                       padded(name, nameWidth) + "  " + std::string(hotkey);
    while (line.ends_with(' ')) line.pop_back();
    return line + "\n";
  };
  // The header row gets a blank mark so its columns line up with the starred rows.
  std::string table = row(" ", idHeader, nameHeader, hotkeyHeader);
  for (const Workspace& ws : workspaces)
    table += row(ws.WorkspaceID == active ? "*" : " ", ws.WorkspaceID, ws.Name, ws.Hotkey);
  return table;
}

Answer list(App& app, bool asJson, const Translate& translate) {
  auto workspaces = app.storedWorkspaces();
  // When the stored workspaces cannot be read, the answer is status 1 with the library's message.
  if (!workspaces) return failure(workspaces.error().message());
  std::string active = activeId(app);
  // JSON is written even for an empty list, so a script always gets a document. The "no
  // workspaces" sentence is only for the table.
  if (asJson) return success(listAsJson(*workspaces, active));
  if (workspaces->empty()) return success(translate("cli.list.empty", "There are no workspaces."));
  return success(listAsTable(*workspaces, active, translate));
}

// An id no stored workspace has: say so and name the ones there are.
std::optional<Answer> unknownId(App& app, const std::string& id, const Translate& translate) {
  auto workspaces = app.storedWorkspaces();
  // If the list cannot be read, nothing is returned, so the caller falls back to the load error.
  if (!workspaces) return std::nullopt;
  std::string ids;
  for (const Workspace& ws : *workspaces) {
    // A stored workspace has this id, so the load failed for another reason and the load error
    // stands.
    if (ws.WorkspaceID == id) return std::nullopt;
    ids += (ids.empty() ? "" : ", ") + ws.WorkspaceID;
  }
  std::string text = fillPlaceholders(
      translate("cli.error.unknown_id", "No workspace has the id {{id}}."), {{"id", id}});
  text += "\n";
  text += ids.empty()
              ? translate("cli.list.empty", "There are no workspaces.")
              : fillPlaceholders(translate("cli.list.ids", "Workspaces: {{ids}}"), {{"ids", ids}});
  // Status 2 for an unknown id, the same status an unreadable command line gets. Other failures
  // use 1.
  return failure(std::move(text), 2);
}

Answer activate(App& app, const std::string& id, const Translate& translate) {
  // The refusal check runs first, so an unknown id is answered with the list of known ids rather
  // than with ActivateWorkspace's error.
  if (auto refusal = activationRefusal(app, id, translate)) return *refusal;
  if (auto started = app.ActivateWorkspace(id); !started) return failure(started.error().message());
  return success(fillPlaceholders(translate("cli.activating", "Activating {{id}}."), {{"id", id}}));
}

Answer teardown(App& app, const Translate& translate) {
  // Read before TeardownActiveWorkspace, so the answer can still name the workspace that was torn
  // down.
  auto active = app.GetActiveWorkspace();
  if (auto r = app.TeardownActiveWorkspace(); !r) return failure(r.error().message());
  // Tearing down with nothing active still succeeds with status 0; it only says nothing was
  // active.
  if (!active) return success(translate("cli.nothing_active", "No workspace is active."));
  return success(fillPlaceholders(translate("cli.torn_down", "Tore down {{id}}."),
                                  {{"id", active->WorkspaceID}}));
}

}  // namespace

std::optional<Answer> activationRefusal(App& app, const std::string& id,
                                        const Translate& translate) {
  auto loaded = app.loadStoredWorkspace(id);
  if (loaded) return std::nullopt;
  // An id the library refuses keeps the library's words.
  if (checkWorkspaceId(id))
    if (auto unknown = unknownId(app, id, translate)) return unknown;
  // Reached when checkWorkspaceId refuses the id, when the stored list cannot be read, or when the
  // id is stored but its file does not load.
  return failure(loaded.error().message());
}

bool answeredWhereStarted(const Command& command) {
  // These four kinds are answered from the command alone, apart from Version, which reads AppInfo
  // from the given App.
  return command.kind == CommandKind::Help || command.kind == CommandKind::Version ||
         command.kind == CommandKind::Validate || command.kind == CommandKind::Invalid;
}

Answer runCommand(App& app, const Command& command, const Translate& translate) {
  switch (command.kind) {
    case CommandKind::Activate:
      return activate(app, command.workspaceId, translate);
    case CommandKind::Teardown:
      return teardown(app, translate);
    case CommandKind::List:
      return list(app, command.json, translate);
    case CommandKind::Validate:
      return validateWorkspaceFiles(command.files, translate);
    case CommandKind::Invalid:
      return failure(command.problem, 2);
    case CommandKind::Help:
      return success(helpText(translate));
    case CommandKind::Version: {
      AppInfo info = GetAppInfo(app.platform().processes);
      return success(versionText(info.Version, info.Build));
    }
    // Open and Tray reach here and get an empty Answer: status 0 with no text.
    default:
      return {};
  }
}

// The tag and catalogues are moved into the closure, so the returned Translate holds its own
// copies.
Translate catalogueTranslate(std::string languageTag, tray::CatalogueSource catalogues) {
  return [tag = std::move(languageTag), catalogues = std::move(catalogues)](
             std::string_view key, std::string_view fallback) {
    return tray::getTrayTranslation(tag, key, fallback, catalogues);
  };
}

}  // namespace vh::cli
