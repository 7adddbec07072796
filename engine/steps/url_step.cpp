#include "base/text.h"
#include "engine/alignment.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// Whether the step runs the command interpreter's "start" ("cmd /c start ADDRESS...", as
// templates write it). The interpreter would read an "&" in an address as the end of the
// command, so such addresses go to the platform's openers, which hand them over escaped.
bool isInterpreterStart(const LaunchStep& step) {
  std::string name = toLower(fileNameOf(step.Executable));
  const auto& arguments = step.Arguments.items();
  return (name == "cmd" || name == "cmd.exe") && arguments.size() > 2 &&
         equalFold(arguments[0], "/c") && equalFold(arguments[1], "start");
}

// The programs to start for a url step that names no address scheme: its executable with its
// arguments, or without an executable (or with the interpreter's "start") the platform's openers
// of the addresses (the user's default handler).
std::vector<os::StartOptions> urlInvocations(os::LaunchConventions& conventions,
                                             const LaunchStep& step) {
  const auto& arguments = step.Arguments.items();
  if (step.Executable.empty()) return conventions.addressOpeners(arguments);
  if (isInterpreterStart(step))
    return conventions.addressOpeners(
        std::vector<std::string>(arguments.begin() + 2, arguments.end()));
  os::StartOptions options;
  options.program = step.Executable;
  options.arguments = arguments;
  return {std::move(options)};
}

Result<void> startUrlProgram(StepRun& run, const os::StartOptions& options) {
  auto& processes = run.platform.processes;
  std::string resolved = processes.lookPath(options.program).value_or(options.program);
  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  run.log.logf("Opening web URL sequence: {} {}", resolved, listText(argv));
  if (auto started = processes.start(options); !started)
    return failWrap("url launch failed", started.error());
  return {};
}

}  // namespace

Result<void> executeURLStep(StepRun& run, const LaunchStep& step) {
  if (containsText(step.Executable, "://")) {
    run.log.logf("Opening URL protocol via ShellExecute: {}", step.Executable);
    if (auto opened = run.platform.shell.open(step.Executable); !opened)
      return failWrap("url protocol launch failed", opened.error());
  } else {
    for (const auto& options : urlInvocations(run.platform.conventions, step))
      if (auto started = startUrlProgram(run, options); !started) return started;
  }
  // Nothing to match by process: the window is found by its title alone.
  if (step.WindowRules) startWindowAlignment(run, 0, *step.WindowRules);
  return {};
}

}  // namespace vh
