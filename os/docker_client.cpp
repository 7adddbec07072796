/*
 * Works out the address of the local engine the docker program would use, and judges the engine's
 * answer to a ping. localEngineAddress takes DOCKER_HOST first, then DOCKER_CONTEXT, then the
 * currentContext of config.json. A named context other than "default" is found by scanning the
 * contexts/meta folders for a meta.json whose Name matches, and its docker endpoint Host then has
 * the platform's scheme stripped. Configuration that cannot be read gives nothing rather than a
 * guess.
 */
#include "os/docker_client.h"

#include <system_error>

#include "base/files.h"
#include "base/json.h"

namespace vh::os {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view defaultContext = "default";

// The name of the configuration's current context: "" for none, nothing when the configuration
// exists but cannot be read or makes no sense.
std::optional<std::string> configuredContext(const fs::path& configFolder) {
  if (configFolder.empty()) return "";
  std::error_code ec;
  fs::path config = configFolder / "config.json";
  // A missing config.json means no current context, but failing to check whether it exists gives
  // nothing.
  if (!fs::exists(config, ec)) return ec ? std::nullopt : std::optional<std::string>("");
  auto text = readWholeFile(config);
  if (!text) return std::nullopt;
  auto parsed = json::parseFirst(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  auto current = parsed->find("currentContext");
  // An absent or null currentContext counts as no context, which the caller treats like "default".
  if (current == parsed->end() || current->is_null()) return "";
  if (!current->is_string()) return std::nullopt;
  return current->get<std::string>();
}

// The docker endpoint's host of the named context, from contexts/meta/<digest>/meta.json. The
// folder names are digests of the names; matching the name inside each needs no digest here.
std::optional<std::string> contextHost(const fs::path& configFolder, const std::string& name) {
  if (configFolder.empty()) return std::nullopt;
  std::error_code ec;
  fs::directory_iterator folders(configFolder / "contexts" / "meta", ec);
  if (ec) return std::nullopt;
  for (const auto& folder : folders) {
    auto text = readWholeFile(folder.path() / "meta.json");
    if (!text) continue;
    auto meta = json::parseFirst(*text);
    if (!meta || !meta->is_object()) continue;
    auto found = meta->find("Name");
    // Folders with an unreadable meta.json or another Name are skipped, so the scan goes on to the
    // next folder.
    if (found == meta->end() || !found->is_string() || found->get<std::string>() != name) continue;
    auto endpoints = meta->find("Endpoints");
    // Once the name matches, a malformed endpoint ends the search with nothing instead of trying
    // other folders.
    if (endpoints == meta->end() || !endpoints->is_object()) return std::nullopt;
    auto docker = endpoints->find("docker");
    if (docker == endpoints->end() || !docker->is_object()) return std::nullopt;
    auto host = docker->find("Host");
    if (host == docker->end() || !host->is_string()) return std::nullopt;
    return host->get<std::string>();
  }
  return std::nullopt;
}

std::optional<std::string> addressOf(std::string_view host, const LocalEngineForm& form) {
  if (!host.starts_with(form.scheme)) return std::nullopt;
  host.remove_prefix(form.scheme.size());
  if (host.empty()) return std::nullopt;
  return std::string(host);
}

}  // namespace

std::optional<std::string> localEngineAddress(const DockerClientSettings& settings,
                                              const LocalEngineForm& form) {
  // DOCKER_HOST wins over any context, as it does for the docker program.
  if (!settings.host.empty()) return addressOf(settings.host, form);
  std::string context = settings.context;
  if (context.empty()) {
    auto configured = configuredContext(settings.configFolder);
    if (!configured) return std::nullopt;
    context = std::move(*configured);
  }
  // An empty context here means the configuration named none, so the platform's default host is
  // used.
  if (context.empty() || context == defaultContext) return addressOf(form.defaultHost, form);
  auto host = contextHost(settings.configFolder, context);
  if (!host) return std::nullopt;
  return addressOf(*host, form);
}

bool pingAnswerEnded(std::string_view received) {
  // The answer has ended once its first CRLF arrives, or after 1024 bytes without one, so a reader
  // never waits on an endless status line.
  return received.find("\r\n") != std::string_view::npos || received.size() >= 1024;
}

bool pingAnswerSaysUp(std::string_view received) {
  // Without a CRLF, find gives npos and substr keeps the whole text as the status line.
  std::string_view status = received.substr(0, received.find("\r\n"));
  return status.starts_with("HTTP/1.0 200") || status.starts_with("HTTP/1.1 200");
}

}  // namespace vh::os
