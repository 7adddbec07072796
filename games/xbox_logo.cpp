/*
 * Finds an Xbox game's logo from its MicrosoftGame.Config text. tryLoadIconFromConfig reads the
 * configuration and checks its store id. It then tries each path from xboxLogoCandidates that
 * normaliseLogoPath keeps inside the configuration's folder. The first regular file it can read is
 * returned as a data URI, with its type from logoMimeType. extractAttributeValue finds attribute
 * values with a regular expression built from the escaped name.
 */
#include "games/xbox_logo.h"

#include <regex>

#include "base/files.h"
#include "base/text.h"
#include "games/data_uri.h"

namespace vh::games {
namespace {

// These are tried after the configuration's own values, in this order, even when one repeats a
// value already tried.
constexpr std::string_view usualLogoNames[] = {
    "Square44x44Logo.ico",
    "Square44x44Logo.png",
    "StoreLogo.png",
    "Square150x150Logo.png",
    "MSAssets/Square44x44Logo.ico",
    "MSAssets/Square44x44Logo.png",
    "MSAssets/StoreLogo.png",
    "MSAssets/Square150x150Logo.png",
    "Assets/Square44x44Logo.ico",
    "Assets/Square44x44Logo.png",
    "Assets/StoreLogo.png",
    "Assets/Square150x150Logo.png",
};

// Each regex metacharacter gets a backslash so the attribute name matches literally: "a.b" becomes
// "a\.b".
std::string escapeForRegex(std::string_view text) {
  static const std::string special = R"(\^$.|?*+()[]{})";
  std::string escaped;
  for (char c : text) {
    if (special.find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string extractAttributeValue(std::string_view text, std::string_view name) {
  // The value needs at least one character other than a quote, so an empty value does not match
  // and the search moves on to a later occurrence. The two quotes are matched separately, so mixed
  // quotes such as "x' are accepted.
  std::regex pattern(escapeForRegex(name) + R"(\s*=\s*["']([^"']+)["'])");
  std::match_results<std::string_view::const_iterator> match;
  if (!std::regex_search(text.begin(), text.end(), match, pattern)) return {};
  return match[1].str();
}

std::vector<std::string> xboxLogoCandidates(std::string_view configText) {
  std::vector<std::string> candidates;
  for (auto attribute : {"Square44x44Logo", "StoreLogo", "Square150x150Logo"})
    if (auto value = extractAttributeValue(configText, attribute); !value.empty())
      candidates.push_back(value);
  for (auto name : usualLogoNames) candidates.emplace_back(name);
  return candidates;
}

std::optional<std::filesystem::path> normaliseLogoPath(std::string_view candidate) {
  std::vector<std::string_view> elements;
  size_t start = 0;
  // The <= bound lets a final element with no separator after it be read; start then passes the
  // end and the loop stops.
  while (start <= candidate.size()) {
    size_t end = candidate.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = candidate.size();
    std::string_view element = candidate.substr(start, end - start);
    start = end + 1;
    if (element.empty() || element == ".") continue;
    if (element != "..") {
      elements.push_back(element);
      continue;
    }
    // A logo belongs to the package: a path that leaves its folder is not followed.
    if (elements.empty()) return std::nullopt;
    // ".." removes the element before it: "a/../b" gives "b", while "../b" and "a/../../b" give
    // none.
    elements.pop_back();
  }
  // A candidate that reduces to nothing, such as "." or "a/..", gives none.
  if (elements.empty()) return std::nullopt;
  std::filesystem::path relative;
  for (auto element : elements) relative /= std::filesystem::path(element);
  return relative;
}

std::string logoMimeType(const std::filesystem::path& logo) {
  std::string name = logo.filename().string();
  size_t dot = name.rfind('.');
  // Only the last dot counts: "logo.png.ico" is an icon, and a name without a dot is taken as PNG.
  bool icon = dot != std::string::npos && toLower(std::string_view(name).substr(dot)) == ".ico";
  return icon ? "image/x-icon" : "image/png";
}

Result<std::string> tryLoadIconFromConfig(const std::filesystem::path& configPath,
                                          std::string_view productId) {
  auto config = readWholeFile(configPath);
  if (!config) return std::unexpected(config.error());
  // Letter case is ignored on both sides, but the tag text must be exact, with no blanks inside
  // "<StoreId>" or around the id.
  if (!containsText(toLower(*config), "<storeid>" + toLower(productId) + "</storeid>"))
    return fail("store ID mismatch");

  std::filesystem::path base = configPath.parent_path();
  for (const auto& candidate : xboxLogoCandidates(*config)) {
    auto relative = normaliseLogoPath(candidate);
    if (!relative) continue;
    std::filesystem::path path = base / *relative;
    std::error_code error;
    // A missing entry, a folder or a failed check is passed over for the next candidate, and so is
    // a file that cannot be read.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    auto logo = readWholeFile(path);
    if (logo) return dataUri(logoMimeType(*relative), *logo);
  }
  return failf("no logo found under {}", base.string());
}

}  // namespace vh::games
