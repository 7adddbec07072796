#include "engine/manager.h"

#include "base/text.h"

namespace vh {

Result<void> WorkspaceManager::teardownActiveWorkspaceLocked() {
  if (!activeWorkspace) return {};
  logf("[WorkspaceManager] Starting teardown of workspace {}", quote(activeWorkspace->WorkspaceID));
  activeWorkspace.reset();
  return {};
}

}  // namespace vh
