/*
 * Runs each KWin script from a file in a private folder, under a process-unique name that also
 * serves as its report token. load writes the file, asks KWin to load and start it, and then waits
 * on arrived_ until receive, called from the bus, stores the first report for that token. One-shot
 * scripts are then forgotten and unloaded. Standing ones stay in pending_, and their later reports
 * go to the standing handler.
 */
#include "os/linux/kwin/script_runner.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "os/linux/kwin/kwin_scripts.h"

namespace vh::os::kwin {

namespace {

constexpr int callLimitMs = 5000;

// mkdtemp creates a fresh directory that only this user can enter. /tmp is used when
// XDG_RUNTIME_DIR is unset or empty, or when creating the folder there fails. If both attempts
// fail, the result is "", which load turns into an error.
std::string privateFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string base = runtime && *runtime ? runtime : "/tmp";
  std::string pattern = base + "/vornhall-kwin-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    pattern = "/tmp/vornhall-kwin-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
  }
  return pattern;
}

Result<nlohmann::json> parseReport(const std::string& text) {
  // Parsing without exceptions gives a discarded value for malformed text instead of throwing.
  // Valid JSON that is not an object (an array, a string) is rejected the same way.
  auto report = nlohmann::json::parse(text, nullptr, false);
  if (report.is_discarded() || !report.is_object())
    return fail("KWin's script sent a report that is not a JSON object");
  return report;
}

}  // namespace

ScriptRunner::ScriptRunner(KWinBus& bus, StandingReport onStandingReport)
    : bus_(bus), onStandingReport_(std::move(onStandingReport)), folder_(privateFolder()) {
  // Registered here and cleared first in the destructor, so the bus stops calling receive before
  // the runner's members go away.
  bus_.onReport(
      [this](const std::string& token, const std::string& json) { receive(token, json); });
}

ScriptRunner::~ScriptRunner() {
  bus_.onReport(nullptr);
  // Names are collected under the lock, and stop is called after it is released, because stop
  // takes mutex_ itself.
  std::vector<std::string> standing;
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, pending] : pending_)
      if (pending.standing) standing.push_back(name);
  }
  for (auto& name : standing) stop(name);
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void ScriptRunner::receive(const std::string& token, const std::string& json) {
  std::unique_lock lock(mutex_);
  auto found = pending_.find(token);
  // Reports for unknown tokens are dropped: those of scripts already stopped, or of scripts whose
  // wait timed out.
  if (found == pending_.end()) return;
  // A standing script's first report is stored like a one-shot's. Only later ones, with report
  // already set, go to the handler. They are parsed outside the lock, and a later report that does
  // not parse is dropped.
  if (found->second.standing && found->second.report) {
    lock.unlock();
    auto report = parseReport(json);
    if (report && onStandingReport_) onStandingReport_(token, *report);
    return;
  }
  found->second.report = json;
  arrived_.notify_all();
}

Result<std::string> ScriptRunner::load(std::string_view body, const nlohmann::json& data,
                                       std::chrono::milliseconds limit, bool standing,
                                       std::string& report) {
  if (folder_.empty()) return fail("no private folder for KWin scripts");
  std::string name;
  {
    std::lock_guard lock(mutex_);
    // KWin refuses a second script of a name it holds: names are unique across every runner.
    static std::atomic<uint64_t> nextScript{1};
    name = fmt::format("vornhall-{}-{}", getpid(), nextScript++);
    // The entry exists before the file is written, so a report that arrives right after start
    // finds it.
    pending_[name] = Pending{std::nullopt, standing};
  }
  auto forget = [&] {
    std::lock_guard lock(mutex_);
    pending_.erase(name);
  };
  std::string file = folder_ + "/" + name + ".js";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << scriptText(body, {bus_.uniqueName(), KWinBus::reportPath(), name}, data);
    if (!out.flush()) {
      forget();
      return fail("cannot write the KWin script to " + file);
    }
  }
  std::error_code ignored;
  auto loaded = bus_.call(kwinService, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                          g_variant_new("(ss)", file.c_str(), name.c_str()), G_VARIANT_TYPE("(i)"),
                          callLimitMs);
  if (!loaded) {
    forget();
    std::filesystem::remove(file, ignored);
    return failWrap("KWin did not load the script", loaded.error());
  }
  gint32 id = -1;
  g_variant_get(*loaded, "(i)", &id);
  g_variant_unref(*loaded);
  // loadScript answers with a negative id when KWin will not take the script.
  if (id < 0) {
    forget();
    std::filesystem::remove(file, ignored);
    return fail("KWin refused to load the script");
  }
  // Started through Scripting.start, which runs every script loaded and not yet running, not
  // through the script's own object "/<id>": KWin numbers scripts by their count, so once
  // another script was unloaded a new one can get the id, and object, of one still loaded.
  auto ran = bus_.call(kwinService, "/Scripting", "org.kde.kwin.Scripting", "start", nullptr,
                       nullptr, callLimitMs);
  if (ran) g_variant_unref(*ran);

  std::unique_lock lock(mutex_);
  bool answered =
      ran && arrived_.wait_for(lock, limit, [&] { return pending_[name].report.has_value(); });
  if (answered) report = *pending_[name].report;
  // One-shot entries, and standing ones that never answered, are erased and then unloaded below. A
  // standing script that answered stays registered.
  if (!answered || !standing) pending_.erase(name);
  lock.unlock();
  // KWin reads the file while the script starts, which its first report proves done.
  std::filesystem::remove(file, ignored);
  if (!answered || !standing) stop(name);
  // A failed start is reported ahead of a timeout, since no report could be expected then.
  if (!ran) return failWrap("KWin did not run the script", ran.error());
  if (!answered) return failf("KWin's script sent no report within {} ms", limit.count());
  return name;
}

Result<nlohmann::json> ScriptRunner::run(std::string_view body, const nlohmann::json& data,
                                         std::chrono::milliseconds limit) {
  std::string report;
  auto name = load(body, data, limit, false, report);
  if (!name) return std::unexpected(name.error());
  // Only the first report counts. Text that is not a JSON object becomes an error here, not in
  // load.
  return parseReport(report);
}

Result<std::string> ScriptRunner::start(std::string_view body, const nlohmann::json& data,
                                        std::chrono::milliseconds limit) {
  std::string report;
  return load(body, data, limit, true, report);
}

void ScriptRunner::stop(const std::string& name, bool waitForAnswer) {
  {
    std::lock_guard lock(mutex_);
    // The entry is erased before unloading, so any report still in flight finds no token and is
    // dropped.
    pending_.erase(name);
  }
  GVariant* arguments = g_variant_new("(s)", name.c_str());
  // This path sends unloadScript without waiting for KWin's reply.
  if (!waitForAnswer) {
    bus_.send(kwinService, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", arguments);
    return;
  }
  auto unloaded = bus_.call(kwinService, "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                            arguments, G_VARIANT_TYPE("(b)"), callLimitMs);
  if (unloaded) g_variant_unref(*unloaded);
}

}  // namespace vh::os::kwin
