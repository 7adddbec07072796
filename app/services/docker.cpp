#include "app/services/docker.h"

#include <filesystem>
#include <memory>
#include <thread>

#include <fmt/format.h>

#include "base/utf8_path.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

// Only a definite "does not exist" stops the attempt; any other failure to look (access
// denied, say) leaves it to the start to succeed or fail.
bool definitelyMissing(std::string_view executable) {
  std::error_code ec;
  fs::file_status status = fs::status(pathFromUtf8(executable), ec);
  if (ec) return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
  return status.type() == fs::file_type::not_found;
}

void write(const LogFunction& log, std::string line) {
  if (log) log(std::move(line));
}

}  // namespace

std::string StartDocker(os::Processes& processes, const LogFunction& log,
                        const os::StartOptions& start) {
  write(log, "[SYSTEM] Attempting to auto-start Docker Desktop...");
  if (definitelyMissing(start.program)) {
    write(log, fmt::format("[ERROR] Docker Desktop not found at standard path: {}", start.program));
    return "Docker Desktop executable not found";
  }
  // Neither waited for nor tracked: dropping the handle leaves the process running.
  auto started = processes.start(start);
  if (!started) {
    write(log, fmt::format("[ERROR] Failed to start Docker Desktop: {}", started.error()));
    return started.error().message();
  }
  write(log,
        "[SYSTEM] Docker Desktop process spawned successfully in the background. Waiting for "
        "services to initialize...");
  return "Success";
}

std::string DockerStatusChecker::CheckDockerStatus() {
  std::promise<std::string> answer;
  std::shared_future<std::string> shared;
  bool leader = false;
  {
    std::lock_guard lock(mu_);
    ++waiting_;
    if (!inFlight_) {
      inFlight_ = answer.get_future().share();
      leader = true;
    }
    shared = *inFlight_;
  }
  if (leader) {
    std::string status = "Not Running";
    try {
      status = askOnce();
    } catch (...) {
      // An answer is owed to every waiting caller whatever happens.
    }
    {
      // Cleared before answering: a caller arriving from now on starts a fresh run.
      std::lock_guard lock(mu_);
      inFlight_.reset();
    }
    answer.set_value(std::move(status));
  }
  std::string result = shared.get();
  std::lock_guard lock(mu_);
  --waiting_;
  return result;
}

size_t DockerStatusChecker::callersWaiting() {
  std::lock_guard lock(mu_);
  return waiting_;
}

std::string DockerStatusChecker::askOnce() {
  // Without the docker program nothing that needs the engine can run, as `docker info` says.
  if (!processes_.lookPath("docker")) return "Not Running";
  if (askEngine_) {
    if (std::optional<bool> answers = askEngine_(limit_))
      return *answers ? "Running" : "Not Running";
  }
  return runDockerInfo();
}

std::string DockerStatusChecker::runDockerInfo() {
  os::StartOptions options;
  options.program = "docker";
  options.arguments = {"info"};
  options.noConsoleWindow = true;
  options.hiddenWindow = true;
  auto started = processes_.start(options);
  if (!started) return "Not Running";
  // The wait runs beside us so the limit can end it; the waiter owns the handle and reaps the
  // process once it has been ended.
  std::shared_ptr<os::ProcessHandle> handle = std::move(*started);
  auto verdict = std::make_shared<std::promise<bool>>();
  auto answered = verdict->get_future();
  std::thread([handle, verdict] {
    auto done = handle->wait();
    verdict->set_value(done && done->success());
  }).detach();
  if (answered.wait_for(limit_) == std::future_status::timeout) {
    (void)handle->terminate();
    return "Not Running";
  }
  return answered.get() ? "Running" : "Not Running";
}

void runDockerAutoStart(DockerStatusChecker& status, os::Processes& processes,
                        const LogFunction& log, const os::StartOptions& start) {
  if (status.CheckDockerStatus() == "Not Running") {
    StartDocker(processes, log, start);
    return;
  }
  write(log, "[SYSTEM] Auto-start Docker is enabled. Docker services are already running.");
}

}  // namespace vh
