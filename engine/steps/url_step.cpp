#include "base/text.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// The programs to start for a url step that names no address scheme. Without an executable the
// addresses go to the user's default handler: "cmd /c start" on Windows, one "xdg-open" per
// address elsewhere (xdg-open takes a single address).
std::vector<os::StartOptions> urlInvocations(const LaunchStep& step) {
  const auto& arguments = step.Arguments.items();
  std::vector<os::StartOptions> runs;
  auto add = [&](std::string program, std::vector<std::string> args) {
    os::StartOptions options;
    options.program = std::move(program);
    options.arguments = std::move(args);
    runs.push_back(std::move(options));
  };
  if (!step.Executable.empty()) {
    add(step.Executable, arguments);
    return runs;
  }
#ifdef _WIN32
  std::vector<std::string> args{"/c", "start"};
  args.insert(args.end(), arguments.begin(), arguments.end());
  add("cmd", std::move(args));
#else
  for (const auto& address : arguments) add("xdg-open", {address});
#endif
  return runs;
}

Result<void> startUrlProgram(WorkspaceManager& manager, const os::StartOptions& options) {
  auto& processes = manager.platform().processes;
  std::string resolved = processes.lookPath(options.program).value_or(options.program);
  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  manager.logf("[WorkspaceManager] Opening web URL sequence: {} {}", resolved, listText(argv));
  if (auto started = processes.start(options); !started)
    return failWrap("url launch failed", started.error());
  return {};
}

}  // namespace

Result<void> executeURLStep(WorkspaceManager& manager, const std::string& workspaceId,
                            const LaunchStep& step) {
  if (containsText(step.Executable, "://")) {
    manager.logf("[WorkspaceManager] Opening URL protocol via ShellExecute: {}", step.Executable);
    if (auto opened =
            manager.platform().shell.ShellExecute(0, "open", step.Executable, "", "", os::SW_SHOW);
        !opened)
      return failWrap("url protocol launch failed", opened.error());
  } else {
    for (const auto& options : urlInvocations(step))
      if (auto started = startUrlProgram(manager, options); !started) return started;
  }
  // Nothing to match by process: the window is found by its title alone.
  if (step.WindowRules) startWindowAlignment(manager, workspaceId, 0, *step.WindowRules);
  return {};
}

}  // namespace vh
