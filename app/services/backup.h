#pragma once
// Backup of every workspace file into one zip archive, and bringing such an archive back.
// Both operations ask the user for the archive through the framework's file dialogs.

#include <cstdint>
#include <string>

#include "app/services/framework.h"
#include "app/services/service_deps.h"
#include "base/error.h"
#include "engine/document/workspace.h"

namespace vh {

// An entry that inflates beyond what a workspace file may hold is refused rather than allowed
// to fill the disk.
inline constexpr uint64_t kMaxImportedFileSize = maxWorkspaceFileSize;

// What the backup operations need from their host.
struct BackupDeps {
  FolderResolver workspacesDir;
  HotkeyRegistrar registerHotkey;
  LogFunction log;
  uint64_t maxImportedFileSize = kMaxImportedFileSize;
  // The platform's own unsafe entry names (os::UserFiles::isUnsafeRelativeName); unset: none.
  UnsafeNameCheck isUnsafeName;
};

// Writes the workspace files, in file-name order, into the archive the user chooses.
// Cancelling the dialog succeeds without effect.
Result<void> ExportWorkspaces(Framework& framework, const BackupDeps& deps);

// Extracts every ".json" entry of the archive the user chooses into the workspaces folder and
// registers the hotkeys of the documents that load. Cancelling the dialog succeeds without
// effect.
Result<void> ImportWorkspaces(Framework& framework, const BackupDeps& deps);

// The dialog settings of the two operations.
DialogOptions exportDialogOptions();
DialogOptions importDialogOptions();

}  // namespace vh
