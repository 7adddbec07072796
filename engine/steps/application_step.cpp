#include "base/text.h"
#include "engine/alignment.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// The host's environment without the variables of the web view that hosts the page. Matched on
// the upper-cased entry, so any letter case is left out.
std::vector<std::string> decoupledEnvironment(const std::vector<std::string>& host,
                                              const std::vector<std::string>& hostOnlyPrefixes) {
  std::vector<std::string> kept;
  for (const auto& entry : host) {
    std::string upper = toUpper(entry);
    bool hostOnly = false;
    for (const auto& prefix : hostOnlyPrefixes) hostOnly = hostOnly || startsWith(upper, prefix);
    if (!hostOnly) kept.push_back(entry);
  }
  return kept;
}

}  // namespace

Result<void> executeApplicationStep(StepRun& run, const LaunchStep& step) {
  std::string program = trimSpaceAndQuotes(step.Executable);
  run.log.logf("Starting application {}...", quote(program));

  os::StartOptions options;
  options.program = program;
  options.arguments = step.Arguments.items();
  // A folder the step names wins over the program's own; a missing one fails the start.
  std::string directory =
      step.WorkingDirectory.empty() ? directoryOf(program) : step.WorkingDirectory;
  if (!step.WorkingDirectory.empty()) run.log.logf("Working folder: {}", quote(directory));
  if (run.platform.conventions.isProtectedWorkingDirectory(directory))
    run.log.log(
        "Executable path is in a protected system directory. Inheriting parent's writeable working "
        "directory.");
  else
    options.workingDirectory = directory;
  // The program is the user's: it outlives the host, with a console of its own if it is a console
  // program.
  options.detached = true;
  options.ownConsole = true;
  options.group = run.processGroup;

  auto& processes = run.platform.processes;
  options.environment = decoupledEnvironment(processes.environment(),
                                             run.platform.conventions.hostOnlyVariablePrefixes());
  run.log.log("Spawning application process with decoupled environment...");
  auto started = processes.start(options);
  if (!started) return failWrap("application launch failed", started.error());

  os::ProcessId pid = (*started)->pid();
  run.fileProcess(std::shared_ptr<os::ProcessHandle>(std::move(*started)));
  run.log.logf("Application spawned successfully. System Process ID (PID): {}", pid);

  if (step.WindowRules) startWindowAlignment(run, pid, *step.WindowRules);
  return {};
}

}  // namespace vh
