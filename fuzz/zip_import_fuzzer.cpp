// The zip import: the input is the archive the user picks, imported into a fresh workspaces
// folder. Whatever the archive holds, every file the import leaves is a workspace file inside
// that folder. The folder sits several levels deep in a private tree, so an entry that climbs
// out with ".." is seen in the tree; the check runs after every input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/config/workspace_files.h"
#include "app/services/backup.h"
#include "app/services/framework.h"
#include "fuzz/support/check.h"
#include "fuzz/support/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using vh::fuzz::check;

// The user picks the archive in the open dialog; nothing else of the framework is used.
class ArchivePicker : public vh::Framework {
 public:
  explicit ArchivePicker(std::string archive) : archive_(std::move(archive)) {}
  std::string openFileDialog(const vh::DialogOptions&) override { return archive_; }
  std::string saveFileDialog(const vh::DialogOptions&) override { return ""; }
  void emitEvent(const std::string&, const vh::json::Value&) override {}
  std::pair<int, int> windowSize() override { return {0, 0}; }
  std::pair<int, int> windowPosition() override { return {0, 0}; }
  void setWindowSize(int, int) override {}
  void setWindowPosition(int, int) override {}
  void centerWindow() override {}
  void showWindow() override {}
  void minimiseWindow() override {}
  bool windowInFront() override { return false; }
  void quit() override {}
  void openInBrowser(const std::string&) override { check(false, "the import opens no address"); }

 private:
  std::string archive_;
};

struct Sandbox {
  vh::fuzz::TempFolder root;
  fs::path workspaces = root.path() / "a" / "b" / "c" / "d" / "e" / "f" / "g" / "h" / "workspaces";
  fs::path archive = root.path() / "archive.zip";
  Sandbox() { fs::create_directories(workspaces); }
};

bool isInside(const fs::path& path, const fs::path& folder) {
  auto relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// Every file of the tree is the archive or a workspace file (not a link, not a temporary)
// inside the workspaces folder; the workspaces folder is emptied for the next input.
void checkAndClear(const Sandbox& sandbox) {
  for (const auto& entry : fs::recursive_directory_iterator(sandbox.root.path())) {
    if (entry.is_directory() && !entry.is_symlink()) continue;
    if (entry.path() == sandbox.archive) continue;
    check(isInside(entry.path(), sandbox.workspaces), "the import writes only inside its folder");
    check(entry.is_regular_file() && !entry.is_symlink(), "the import writes only plain files");
    check(vh::hasWorkspaceFileExtension(entry.path().filename().string()),
          "the import leaves only workspace files");
  }
  for (const auto& entry : fs::directory_iterator(sandbox.workspaces)) fs::remove_all(entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Sandbox sandbox;
  vh::fuzz::writeInput(sandbox.archive, data, size);

  ArchivePicker picker(sandbox.archive.string());
  vh::BackupDeps deps;
  deps.workspacesDir = [&]() -> vh::Result<fs::path> { return sandbox.workspaces; };
  deps.registerHotkey = [](const std::string&, const std::string&) -> vh::Result<void> {
    return {};
  };
  // Small entries keep each run fast; the limit's own handling is the same at any size.
  deps.maxImportedFileSize = 64 * 1024;
  (void)vh::ImportWorkspaces(picker, deps);

  checkAndClear(sandbox);
  return 0;
}
