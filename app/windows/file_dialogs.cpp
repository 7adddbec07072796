/*
 * Wraps the Win32 common open and save dialogs and keeps them to one at a time. runDialog turns
 * the options into wide text, builds the filter block with filterBlock and reads back the chosen
 * path, while DialogGate serialises calls from any thread with a mutex.
 */
#include "app/windows/file_dialogs.h"

#include <array>

#include "os/windows/wide_text.h"
#include "os/windows/win32.h"
// After windows.h, which it builds on.
#include <commdlg.h>

namespace vh::windows {
namespace {

std::string runDialog(const DialogOptions& options, HWND owner, bool save) {
  std::wstring title = os::toWide(options.title);
  std::wstring filters = filterBlock(options.filters);
  std::array<wchar_t, 32768> path{};
  std::wstring name = os::toWide(options.defaultFilename);
  // The dialog writes its answer into this zeroed buffer, so the default name is cut to one less
  // than its size, which leaves the last NUL in place.
  name.copy(path.data(), std::min(name.size(), path.size() - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(OPENFILENAMEW);
  dialog.hwndOwner = owner;
  // An empty block means no filter list at all; nFilterIndex 1 preselects the first pair.
  dialog.lpstrFilter = filters.empty() ? nullptr : filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // OFN_NOCHANGEDIR keeps the process's current folder unchanged; saving asks before overwriting,
  // opening accepts only existing files.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
  dialog.Flags |= save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
  BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancelling, or a failing dialog, gives FALSE and so the empty answer.
  return chosen ? os::toUtf8(path.data()) : std::string();
}

}  // namespace

std::wstring filterBlock(const std::vector<FileFilter>& filters) {
  std::wstring block;
  for (const auto& filter : filters) {
    block += os::toWide(filter.displayName);
    block.push_back(L'\0');
    block += os::toWide(filter.pattern);
    block.push_back(L'\0');
  }
  // For example, one filter {"Text", "*.txt"} gives Text\0*.txt\0\0; no filters give an empty
  // block.
  if (!block.empty()) block.push_back(L'\0');
  return block;
}

std::string saveFileDialog(const DialogOptions& options, HWND owner) {
  return runDialog(options, owner, true);
}
std::string openFileDialog(const DialogOptions& options, HWND owner) {
  return runDialog(options, owner, false);
}

std::string DialogGate::run(const std::function<std::string()>& dialog,
                            const std::function<void()>& busy) {
  // try_to_lock makes a second caller return at once instead of waiting; the lock is held for the
  // whole dialog.
  std::unique_lock lock(open_, std::try_to_lock);
  if (!lock.owns_lock()) {
    if (busy) busy();
    return {};
  }
  return dialog();
}

}  // namespace vh::windows
