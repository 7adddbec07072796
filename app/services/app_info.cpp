/*
 * Produces the version and build texts for the page header and turns an AppInfo into JSON. The
 * version comes from the embedded project configuration and falls back to a fixed text whenever
 * the document, "info" or "productVersion" is missing, of the wrong kind, or empty. The build is
 * the revision, or else the executable's local modification time. GetAppInfo leaves platform,
 * storage folder and the title-bar flag unset, so toJson omits them.
 */
#include "app/services/app_info.h"

#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "app/services/build_revision.h"
#include "app/services/project_configuration.h"
#include "base/local_time.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFallbackVersion = "0.0.1.1";

}  // namespace

json::Value toJson(const AppInfo& info) {
  json::Value v = json::Value::object();
  v["version"] = info.Version;
  v["build"] = info.Build;
  if (!info.Platform.empty()) v["platform"] = info.Platform;
  if (!info.StorageFolder.empty()) v["storage_folder"] = info.StorageFolder;
  if (info.WindowTitleBar) v["window_title_bar"] = true;
  return v;
}

std::string versionFromConfiguration(std::string_view configuration) {
  auto document = json::parseFirst(configuration);
  if (!document || !document->is_object()) return std::string(kFallbackVersion);
  auto info = document->find("info");
  if (info == document->end() || !info->is_object()) return std::string(kFallbackVersion);
  auto version = info->find("productVersion");
  if (version == info->end() || !version->is_string() || version->get<std::string>().empty())
    return std::string(kFallbackVersion);
  return version->get<std::string>();
}

std::string buildText(std::string_view revision, const std::string& executablePath) {
  if (!revision.empty() && revision != "Unknown") return std::string(revision);
  // Every failure on this path gives back the revision unchanged, which may be "Unknown" or empty.
  if (executablePath.empty()) return std::string(revision);
  std::error_code ec;
  auto modified = fs::last_write_time(executablePath, ec);
  if (ec) return std::string(revision);
  // The file clock is converted to the system clock so the time becomes time_t seconds for the
  // local calendar conversion.
  auto seconds = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(modified));
  auto local = localCalendarTime(seconds);
  if (!local) return std::string(revision);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets. Each field is zero-padded to a
  // fixed width.
  return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", local->tm_year + 1900, local->tm_mon + 1,
                     local->tm_mday, local->tm_hour, local->tm_min, local->tm_sec);
}

AppInfo GetAppInfo(os::Processes& processes) {
  return {.Version = versionFromConfiguration(build_info::kProjectConfiguration),
          .Build = buildText(buildRevision(), processes.ownExecutablePath()),
          .Platform = {},
          .StorageFolder = {},
          .WindowTitleBar = false};
}

}  // namespace vh
