// The rules that activate a workspace when the attached monitors become a set (a dock).

#include "app/core/app.h"
#include "app/services/monitor_sets.h"
#include "base/text.h"

namespace vh {

Result<std::vector<ArrangedMonitor>> App::CaptureMonitorSet() {
  auto monitors = platform_.desktop.monitors();
  if (!monitors) return failWrap("failed to read the monitors", monitors.error());
  return monitorSetOf(*monitors);
}

// Settings are read afresh on every check. With no monitor rules it returns before reading the
// desktop at all.
void App::monitorTriggerCheck() {
  AppSettings settings = GetSettings();
  if (settings.MonitorRules.empty()) return;

  auto current = CaptureMonitorSet();
  if (!current) {
    log(fmt::format("[ERROR] Monitors changed, but {}", current.error()));
    return;
  }
  const MonitorRule* rule = firstRuleFor(settings.MonitorRules, *current);
  if (rule == nullptr || !awaitsActivation(rule->WorkspaceID)) return;

  log(fmt::format("[SYSTEM] Monitors changed to {}; activating workspace: {}...",
                  describeMonitorSet(*current), rule->WorkspaceID));
  // A failed activation is only logged. Nothing retries it until the monitors change and the next
  // check runs.
  if (auto r = ActivateWorkspace(rule->WorkspaceID); !r)
    log(fmt::format("[ERROR] The monitor rule's workspace {} cannot be activated: {}",
                    quote(rule->WorkspaceID), r.error()));
}

}  // namespace vh
