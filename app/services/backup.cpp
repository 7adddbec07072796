#include "app/services/backup.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/config/workspace_files.h"
#include "app/services/zip_archive.h"
#include "base/files.h"
#include "base/text.h"
#include "base/utf8_path.h"
#include "engine/document/workspace.h"

namespace vh {
namespace fs = std::filesystem;

namespace {

const std::vector<FileFilter> kZipFilter = {{"Zip Files (*.zip)", "*.zip"}};

Error fileError(const fs::path& path) {
  return Error(fmt::format("open {}: {}", path.string(), systemError(errno).message()));
}

// The chosen archive file. It is created (replacing any earlier file) before anything else
// happens, and receives the archive's bytes once the archive is finished.
class ArchiveFile {
 public:
  ~ArchiveFile() {
    if (file_) std::fclose(file_);
  }
  Result<void> create(const fs::path& path) {
    file_ = openFile(path, "wb");
    if (!file_) return std::unexpected(fileError(path));
    return {};
  }
  // Writes the bytes and closes the file.
  Result<void> store(const std::string& bytes) {
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() &&
                   std::fflush(file_) == 0;
    int errnum = errno;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed) return std::unexpected(systemError(written ? errno : errnum));
    return {};
  }

 private:
  std::FILE* file_ = nullptr;
};

// Adds every workspace file of the folder to the archive; gives the count.
Result<int> addWorkspaceFiles(ZipBuilder& archive, const fs::path& folder) {
  auto names = listWorkspaceFiles(folder);
  if (!names) return std::unexpected(names.error());
  int count = 0;
  for (const auto& name : *names) {
    auto content = readWholeFile(folder / pathFromUtf8(name));
    if (!content)
      return failWrap(fmt::format("failed to open workspace file {}", name), content.error());
    auto added = archive.add(name, std::move(*content));
    if (!added) {
      const auto& failure = added.error();
      std::string context = failure.stage == ZipBuilder::Stage::Data
                                ? fmt::format("failed to write {} to zip", name)
                                : fmt::format("failed to create zip entry for {}", name);
      return failWrap(context, failure.error);
    }
    ++count;
  }
  return count;
}

// Whether `inner`, with its symbolic links followed, is the folder or lies inside it: a folder
// of the workspaces folder that is a link to elsewhere must not carry an entry out.
bool staysInside(const fs::path& folder, const fs::path& inner) {
  std::error_code ec;
  fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  fs::path resolved = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  auto [end, ignored] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  return end == base.end();
}

// Where an archive entry lands in the folder, or nothing when the name is absolute, names a
// drive, climbs out of the folder with ".." or through a linked folder, or is unsafe on this
// platform. Both slash kinds
// count as separators, since archives made on Windows may use either.
std::optional<fs::path> entryDestination(const fs::path& folder, std::string name,
                                         const UnsafeNameCheck& isUnsafeName) {
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // "C:..." drive names
  if (isUnsafeName && isUnsafeName(name)) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(std::move(part));
  }
  if (parts.empty()) return std::nullopt;
  fs::path destination = folder;
  for (const auto& part : parts) destination /= pathFromUtf8(part);
  if (!staysInside(folder, destination.parent_path())) return std::nullopt;
  return destination;
}

// Extracts one entry; the written document's hotkey is registered when it loads.
Result<void> importEntry(const ZipReader& archive, uint64_t index, const std::string& name,
                         const fs::path& destination, const BackupDeps& deps) {
  auto content = archive.read(index, deps.maxImportedFileSize);
  if (!content) {
    const auto& failure = content.error();
    if (failure.opening)
      return failWrap(fmt::format("failed to open file {} in zip", name), failure.error);
    return failWrap(fmt::format("failed to write extracted file {}", destination.string()),
                    failure.error);
  }
  // Written whole through a temporary file, so an interrupted import never leaves half a
  // document behind; a file it replaces that no longer loads is kept aside first.
  auto written = keepUnreadableWorkspaceAside(destination, deps.log);
  if (written) written = writeFileAtomically(destination, *content);
  if (!written)
    return failWrap(fmt::format("failed to create file {}", destination.string()), written.error());

  auto workspace = LoadWorkspaceFile(destination);
  if (workspace && !workspace->Hotkey.empty() && deps.registerHotkey) {
    (void)deps.registerHotkey(workspace->WorkspaceID, workspace->Hotkey);  // failures ignored
  }
  return {};
}

}  // namespace

DialogOptions exportDialogOptions() {
  return {"Export Workspaces", "vornhall_workspaces_backup.zip", kZipFilter};
}

DialogOptions importDialogOptions() {
  return {"Import Workspaces", "", kZipFilter};
}

Result<void> ExportWorkspaces(Framework& framework, const BackupDeps& deps) {
  auto folder = deps.workspacesDir();
  if (!folder) return std::unexpected(folder.error());

  std::string path = framework.saveFileDialog(exportDialogOptions());
  if (path.empty()) return {};

  ArchiveFile file;
  if (auto created = file.create(pathFromUtf8(path)); !created)
    return failWrap("failed to create zip file", created.error());

  ZipBuilder archive;
  if (auto begun = archive.begin(); !begun)
    return failWrap("failed to create zip file", begun.error());
  auto count = addWorkspaceFiles(archive, *folder);

  // The archive is finished and stored on every way out, so a failed export still leaves a
  // valid archive with the entries added before the failure.
  auto bytes = archive.finish();
  Result<void> stored = bytes ? file.store(*bytes) : std::unexpected(bytes.error());
  if (!count) return std::unexpected(count.error());
  // Unlike a failure above, a failure here would leave a damaged archive behind the user's
  // back, so it is reported rather than ignored.
  if (!stored) return failWrap("failed to finish zip file", stored.error());

  if (deps.log) deps.log(fmt::format("[SUCCESS] Exported {} workspaces to {}", *count, path));
  return {};
}

Result<void> ImportWorkspaces(Framework& framework, const BackupDeps& deps) {
  std::string path = framework.openFileDialog(importDialogOptions());
  if (path.empty()) return {};

  auto folder = deps.workspacesDir();
  if (!folder) return std::unexpected(folder.error());

  ZipReader archive;
  if (auto opened = archive.open(pathFromUtf8(path)); !opened)
    return failWrap("failed to open zip file", opened.error());

  int count = 0;
  for (uint64_t i = 0; i < archive.entryCount(); ++i) {
    std::string name = archive.entryName(i);
    if (!hasWorkspaceFileExtension(name) || archive.isSymbolicLink(i)) continue;
    auto destination = entryDestination(*folder, name, deps.isUnsafeName);
    if (!destination) continue;  // outside the workspaces folder: skipped, not counted
    if (auto imported = importEntry(archive, i, name, *destination, deps); !imported) {
      // The files written so far stay; the user learns how far the import got.
      if (deps.log)
        deps.log(fmt::format("[ERROR] Import stopped after {} workspace files were written from {}",
                             count, path));
      return imported;
    }
    ++count;
  }

  if (deps.log) deps.log(fmt::format("[SUCCESS] Imported {} workspaces from {}", count, path));
  return {};
}

}  // namespace vh
