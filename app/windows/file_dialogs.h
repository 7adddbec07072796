#pragma once
// The system's save and open dialogs for the page's export and import.

#include <string>

#include "app/services/framework.h"

namespace vh::windows {

// The chosen path, or empty when the user cancelled.
std::string saveFileDialog(const DialogOptions& options);
std::string openFileDialog(const DialogOptions& options);

// The dialog's filter block: "name\0pattern\0" for each filter, ended by one more NUL.
std::wstring filterBlock(const std::vector<FileFilter>& filters);

}  // namespace vh::windows
