#pragma once
// Runs KWin scripts over D-Bus: each is written to a private file, loaded with
// org.kde.kwin.Scripting.loadScript under a name of its own, started with Scripting.start, and
// unloaded by name. A script run once is unloaded as soon as its
// report arrived; one that stays loaded keeps reporting under its token until it is stopped.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/error.h"
#include "os/linux/kwin/kwin_bus.h"

namespace vh::os::kwin {

class ScriptRunner {
 public:
  // Reports of scripts that stay loaded: the script's name and its report.
  using StandingReport = std::function<void(const std::string& name, const nlohmann::json&)>;

  // `onStandingReport` runs on the bus's thread.
  ScriptRunner(KWinBus& bus, StandingReport onStandingReport);
  ~ScriptRunner();

  // Runs the script once and gives its report, or an error naming KWin when it could not be
  // loaded or did not report within `limit`.
  Result<nlohmann::json> run(std::string_view body, const nlohmann::json& data,
                             std::chrono::milliseconds limit);
  // Loads and runs a script that stays loaded; its first report (which it sends at once) is
  // awaited like run's, later ones go to the standing handler. Gives the script's name.
  Result<std::string> start(std::string_view body, const nlohmann::json& data,
                            std::chrono::milliseconds limit);
  // Unloads a standing script; `waitForAnswer` false from the bus's own thread.
  void stop(const std::string& name, bool waitForAnswer = true);

 private:
  struct Pending {
    std::optional<std::string> report;
    bool standing = false;
  };
  void receive(const std::string& token, const std::string& json);
  Result<std::string> load(std::string_view body, const nlohmann::json& data,
                           std::chrono::milliseconds limit, bool standing, std::string& report);

  KWinBus& bus_;
  StandingReport onStandingReport_;
  std::string folder_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, Pending> pending_;  // by token, which is also the script's name
};

}  // namespace vh::os::kwin
