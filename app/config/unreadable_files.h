#pragma once
// A stored file that no longer reads (edited by hand, cut short by a crash) is read as if absent,
// and the next save would replace it. Before that save, it is renamed beside itself to
// "<name>.corrupt-<UTC time>" (such as "settings.json.corrupt-20261216T182800Z"), so the user's
// text is never lost and the folder's listings (".json" names only) pass it over.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh {

// Whether the text of a stored file reads as its record.
using ReadsAsRecord = std::function<bool(std::string_view text)>;

// Renames the file aside when it exists, can be read and does not read as its record, and logs
// "[SYSTEM] <name> could not be read; kept aside as <new name>"; gives the new path then,
// nothing otherwise. Fails ("failed to keep unreadable file aside: ...") when the rename fails;
// the caller must then not replace the file.
Result<std::optional<std::filesystem::path>> keepUnreadableFileAside(
    const std::filesystem::path& path, const ReadsAsRecord& reads,
    const std::function<void(std::string line)>& log,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// The name a file is kept aside under: "<name>.corrupt-YYYYMMDDThhmmssZ".
std::filesystem::path asideName(const std::filesystem::path& path,
                                std::chrono::system_clock::time_point now);

}  // namespace vh
