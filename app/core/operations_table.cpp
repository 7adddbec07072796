// Every operation the page may call, one row each: name, argument decoding and the JSON form of
// the result. An operation without a result answers null.

#include "app/core/app.h"
#include "app/core/operation_arguments.h"
#include "app/core/platform_json.h"
#include "app/services/app_info.h"
#include "app/services/badges.h"

namespace vh {

namespace {

using Body = std::function<Result<json::Value>()>;

OperationHandler withoutArguments(std::string name, Body body) {
  return [name = std::move(name), body = std::move(body)](const json::Value& arguments) {
    if (auto r = checkArgumentCount(name, arguments, 0); !r)
      return Result<json::Value>(std::unexpected(r.error()));
    return body();
  };
}

template <class T>
OperationHandler withArgument(std::string name, std::function<Result<json::Value>(T)> body) {
  return [name = std::move(name), body = std::move(body)](const json::Value& arguments) {
    if (auto r = checkArgumentCount(name, arguments, 1); !r)
      return Result<json::Value>(std::unexpected(r.error()));
    auto argument = decodeArgument<T>(name, arguments, 0);
    if (!argument) return Result<json::Value>(std::unexpected(argument.error()));
    return body(std::move(*argument));
  };
}

// null on success, the error otherwise.
Result<json::Value> nothingOr(Result<void> result) {
  if (!result) return std::unexpected(result.error());
  return json::Value(nullptr);
}

template <class T>
Result<json::Value> listOr(Result<std::vector<T>> result) {
  if (!result) return std::unexpected(result.error());
  return listOrNull(*result);
}

}  // namespace

OperationTable App::operations() {
  OperationTable table;
  auto add = [&table](std::string name, auto makeHandler) {
    table.emplace(name, makeHandler(name));
  };

  // Workspace library.
  add("GetWorkspaces", [this](std::string name) {
    return withoutArguments(name, [this] { return listOr(GetWorkspaces()); });
  });
  add("SaveWorkspace", [this](std::string name) {
    return withArgument<Workspace>(name,
                                   [this](Workspace ws) { return nothingOr(SaveWorkspace(ws)); });
  });
  add("DeleteWorkspace", [this](std::string name) {
    return withArgument<std::string>(
        name, [this](std::string id) { return nothingOr(DeleteWorkspace(id)); });
  });
  add("ActivateWorkspace", [this](std::string name) {
    return withArgument<std::string>(
        name, [this](std::string id) { return nothingOr(ActivateWorkspace(id)); });
  });
  add("TeardownActiveWorkspace", [this](std::string name) {
    return withoutArguments(name, [this] { return nothingOr(TeardownActiveWorkspace()); });
  });
  add("GetActiveWorkspace", [this](std::string name) {
    return withoutArguments(name, [this]() -> Result<json::Value> {
      auto active = GetActiveWorkspace();
      if (!active) return json::Value(nullptr);
      return toJson(*active);
    });
  });
  add("CaptureCurrentLayout", [this](std::string name) {
    return withoutArguments(name, [this] { return listOr(CaptureCurrentLayout()); });
  });
  add("GetMonitors", [this](std::string name) {
    return withoutArguments(name, [this] { return listOr(GetMonitors()); });
  });

  // Configuration.
  add("GetSettings", [this](std::string name) {
    return withoutArguments(name, [this] { return Result<json::Value>(toJson(GetSettings())); });
  });
  add("SaveSettings", [this](std::string name) {
    return withArgument<AppSettings>(
        name, [this](AppSettings settings) { return nothingOr(SaveSettings(settings)); });
  });
  add("GetLocale", [this](std::string name) {
    return withoutArguments(name, [this] { return Result<json::Value>(GetLocale()); });
  });
  add("SetLocale", [this](std::string name) {
    return withArgument<std::string>(name,
                                     [this](std::string tag) { return nothingOr(SetLocale(tag)); });
  });
  add("SaveWindowState", [this](std::string name) {
    return withoutArguments(name, [this] {
      SaveWindowState();
      return Result<json::Value>(nullptr);
    });
  });

  // Statistics.
  add("GetSystemStats", [this](std::string name) {
    return withoutArguments(name, [this] { return Result<json::Value>(toJson(GetSystemStats())); });
  });

  // Backup and templates.
  add("ExportWorkspaces", [this](std::string name) {
    return withoutArguments(name, [this] { return nothingOr(ExportWorkspaces()); });
  });
  add("ImportWorkspaces", [this](std::string name) {
    return withoutArguments(name, [this] { return nothingOr(ImportWorkspaces()); });
  });
  add("GetTemplates", [this](std::string name) {
    return withoutArguments(name, [this] {
      json::Value list = json::Value::array();
      for (const WorkspaceTemplate& entry : GetTemplates()) list.push_back(toJson(entry));
      return Result<json::Value>(std::move(list));
    });
  });
  add("InstallTemplate", [this](std::string name) {
    return withArgument<std::string>(
        name, [this](std::string id) { return nothingOr(InstallTemplate(id)); });
  });

  // Docker, application info, the browser and the badges.
  add("StartDocker", [this](std::string name) {
    return withoutArguments(name, [this] { return Result<json::Value>(StartDocker()); });
  });
  add("CheckDockerStatus", [this](std::string name) {
    return withoutArguments(name, [this] { return Result<json::Value>(CheckDockerStatus()); });
  });
  add("GetAppInfo", [this](std::string name) {
    return withoutArguments(name, [this] {
      AppInfo info = GetAppInfo(platform_.processes);
      info.Platform = std::string(hostPlatform());
      if (auto folder = paths_.workspacesDir()) info.StorageFolder = (*folder / "").string();
      return Result<json::Value>(toJson(info));
    });
  });
  add("OpenURL", [this](std::string name) {
    return withArgument<std::string>(
        name, [this](std::string address) { return nothingOr(OpenURL(address)); });
  });
  add("GetDefaultIcon", [](std::string name) {
    return withoutArguments(name, [] { return Result<json::Value>(defaultIconDataUri()); });
  });
  add("GetBattleNetClientIcon", [this](std::string name) {
    return withoutArguments(name, [this]() -> Result<json::Value> {
      auto icon =
          battleNetClientIcon(platform_.icons, platform_.conventions.battleNetLauncherPaths());
      if (!icon) return std::unexpected(icon.error());
      return json::Value(*icon);
    });
  });

  return table;
}

}  // namespace vh
