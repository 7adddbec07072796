/*
 * Builds and writes a freedesktop desktop entry for each workspace, with an optional icon file
 * beside it. writeLauncher first deletes old icons. It then writes a new icon when the request's
 * icon is an image data URI of one of the four listed types. Next it renders the entry text with
 * launcherEntry, escaped through quotedExecArgument and desktopStringValue, and writes it
 * atomically. Both file names come from launcherStem, so an id's launcher and icon share a stem,
 * and removeLauncher deletes the same paths.
 */
#include "app/services/launchers.h"

#include <fmt/format.h>

#include <array>
#include <system_error>

#include "base/files.h"
#include "games/data_uri.h"

namespace vh {

namespace fs = std::filesystem;

namespace {

// The icon name of the installed program, used when a workspace has no image of its own.
constexpr std::string_view programIconName = "org.vornhall.Vornhall";

struct ImageKind {
  std::string_view mimeType;
  std::string_view extension;
};
// The image formats desktop environments read for an icon file.
constexpr std::array<ImageKind, 4> iconKinds{{{"image/png", ".png"},
                                              {"image/jpeg", ".jpg"},
                                              {"image/svg+xml", ".svg"},
                                              {"image/x-xpixmap", ".xpm"}}};

fs::path iconFolder(const fs::path& dataDir) {
  return dataDir / "vornhall" / "launcher-icons";
}

// Only bytes below 0x20 and 0x7F count. Bytes of 0x80 and above, as in UTF-8 text, pass.
bool hasControlCharacter(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

fs::path iconPath(const fs::path& dataDir, std::string_view id, const ImageKind& kind) {
  return iconFolder(dataDir) / (launcherStem(id) + std::string(kind.extension));
}

void removeIcons(const fs::path& dataDir, std::string_view id) {
  std::error_code ignored;
  // Every format is tried because the earlier icon's format is not known here. Errors, including a
  // missing file, are ignored.
  for (const ImageKind& kind : iconKinds) fs::remove(iconPath(dataDir, id, kind), ignored);
}

// Writes the icon file for an image data URI; gives its path, or nothing for any other icon.
Result<std::optional<fs::path>> writeIcon(const fs::path& dataDir, const LauncherRequest& request) {
  auto image = games::decodeDataUri(request.icon);
  // A non-data-URI icon or an empty image is no error: the caller then falls back to the program's
  // icon name.
  if (!image || image->bytes.empty()) return std::optional<fs::path>();
  for (const ImageKind& kind : iconKinds) {
    // An image whose MIME type matches none of the four kinds also writes nothing and falls back.
    if (image->mimeType != kind.mimeType) continue;
    fs::path file = iconPath(dataDir, request.workspaceId, kind);
    if (auto r = createDirectories(file.parent_path()); !r) return std::unexpected(r.error());
    if (auto r = writeFileAtomically(file, image->bytes); !r) return std::unexpected(r.error());
    return std::optional<fs::path>(file);
  }
  return std::optional<fs::path>();
}

}  // namespace

std::string launcherStem(std::string_view id) {
  std::string stem;
  // Each byte is read unsigned so its hex form is two digits: "a.b" becomes "a_2eb". '_' itself
  // becomes "_5f", so an encoded stem cannot be mistaken for a plain one.
  for (unsigned char c : id) {
    bool kept =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (kept)
      stem += static_cast<char>(c);
    else
      stem += fmt::format("_{:02x}", c);
  }
  return stem;
}

std::string quotedExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    // '%' is doubled after it is copied, because the Exec key reads a single '%' as a field code:
    // "50%" gives "\"50%%\"".
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  return quoted + "\"";
}

std::string desktopStringValue(std::string_view text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        // Control characters other than the four escaped ones are dropped, not escaped. Bytes 0x80
        // and above pass unchanged.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) value += c;
    }
  }
  // A leading space would be read as the separator's.
  if (value.starts_with(' ')) value.replace(0, 1, "\\s");
  return value;
}

Result<std::string> launcherEntry(const LauncherRequest& request, std::string_view iconValue) {
  if (hasControlCharacter(request.workspaceId))
    return fail("a workspace id with a control character cannot be put in a launcher");
  if (hasControlCharacter(request.program) || request.program.empty())
    return fail("the program's path cannot be put in a launcher");
  // "--" keeps an id that starts with a dash from being read as an option.
  std::string exec = quotedExecArgument(request.program) + " activate " +
                     (request.workspaceId.starts_with('-') ? "-- " : "") +
                     quotedExecArgument(request.workspaceId);
  // The display name is not checked for control characters, since desktopStringValue escapes or
  // drops them. An empty name shows the id instead.
  std::string name = request.workspaceName.empty() ? request.workspaceId : request.workspaceName;
  // Exec is quoted by the argument rules and then escaped again as a string value. A backslash in
  // the program path therefore becomes two, then four in the file.
  return fmt::format(
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.4\n"
      "Name={}\n"
      "Exec={}\n"
      "Icon={}\n"
      "Terminal=false\n"
      "StartupNotify=false\n"
      "Categories=Utility;\n"
      "X-Vornhall-Workspace={}\n",
      desktopStringValue(name), desktopStringValue(exec), desktopStringValue(iconValue),
      desktopStringValue(request.workspaceId));
}

fs::path launcherPath(const fs::path& dataDir, std::string_view id) {
  return dataDir / "applications" / ("vornhall-" + launcherStem(id) + ".desktop");
}

Result<fs::path> writeLauncher(const fs::path& dataDir, const LauncherRequest& request) {
  // The new icon replaces an earlier one, whatever its format; without one none may linger.
  removeIcons(dataDir, request.workspaceId);
  auto icon = writeIcon(dataDir, request);
  if (!icon) return failWrap("failed to write the launcher's icon", icon.error());
  // A written icon is named by its absolute path; otherwise the installed program's icon name is
  // used.
  auto entry = launcherEntry(request, *icon ? (*icon)->string() : std::string(programIconName));
  if (!entry) return std::unexpected(entry.error());
  fs::path file = launcherPath(dataDir, request.workspaceId);
  if (auto r = createDirectories(file.parent_path()); !r)
    return failWrap("failed to write the launcher", r.error());
  if (auto r = writeFileAtomically(file, *entry); !r)
    return failWrap("failed to write the launcher", r.error());
  return file;
}

void removeLauncher(const fs::path& dataDir, std::string_view id) {
  std::error_code ignored;
  // The error code is discarded, so a missing launcher is no error. The icons are removed in
  // either case.
  fs::remove(launcherPath(dataDir, id), ignored);
  removeIcons(dataDir, id);
}

}  // namespace vh
