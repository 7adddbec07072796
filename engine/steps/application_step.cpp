#include "base/text.h"
#include "engine/manager.h"
#include "engine/steps/executors.h"

namespace vh {
namespace {

// The console of its own and the break-away from the host's job, on Windows.
constexpr uint32_t CREATE_NEW_CONSOLE = 0x10;
constexpr uint32_t CREATE_BREAKAWAY_FROM_JOB = 0x1000000;

// Variables of the web view that hosts the page, which a launched program must not inherit:
// WebView2's own everywhere, and on Linux also those of WebKitGTK, the framework that hosts the
// page there. Matched on the upper-cased entry, so any letter case is left out.
#ifdef _WIN32
constexpr std::string_view hostWebViewPrefixes[] = {"WEBVIEW2_"};
#else
constexpr std::string_view hostWebViewPrefixes[] = {"WEBVIEW2_", "WEBKIT_"};
#endif

std::vector<std::string> decoupledEnvironment(const std::vector<std::string>& host) {
  std::vector<std::string> kept;
  for (const auto& entry : host) {
    std::string upper = toUpper(entry);
    bool hostOnly = false;
    for (auto prefix : hostWebViewPrefixes) hostOnly = hostOnly || startsWith(upper, prefix);
    if (!hostOnly) kept.push_back(entry);
  }
  return kept;
}

// Programs installed in system folders cannot use them as their working directory for writing.
bool isProtectedDirectory(std::string_view directory) {
  std::string lower = toLower(directory);
  return containsText(lower, "program files") || containsText(lower, "system32");
}

}  // namespace

Result<void> executeApplicationStep(WorkspaceManager& manager, const std::string& workspaceId,
                                    const LaunchStep& step) {
  std::string program = trimSpaceAndQuotes(step.Executable);
  manager.logf("[WorkspaceManager] Starting application {}...", quote(program));

  os::StartOptions options;
  options.program = program;
  options.arguments = step.Arguments.items();
  std::string directory = directoryOf(program);
  if (isProtectedDirectory(directory))
    manager.Log(
        "[WorkspaceManager] Executable path is in a protected system directory. Inheriting "
        "parent's writeable working directory.");
  else
    options.workingDirectory = directory;
  options.newSession = true;
  options.creationFlags = CREATE_NEW_CONSOLE | CREATE_BREAKAWAY_FROM_JOB;

  auto& processes = manager.platform().processes;
  options.environment = decoupledEnvironment(processes.environment());
  manager.Log("[WorkspaceManager] Spawning application process with decoupled environment...");
  auto started = processes.start(options);
  if (!started) return failWrap("application launch failed", started.error());

  os::ProcessId pid = (*started)->pid();
  manager.fileProcess(workspaceId, std::shared_ptr<os::ProcessHandle>(std::move(*started)));
  manager.logf("[WorkspaceManager] Application spawned successfully. System Process ID (PID): {}",
               pid);

  if (step.WindowRules) startWindowAlignment(manager, workspaceId, pid, *step.WindowRules);
  return {};
}

}  // namespace vh
