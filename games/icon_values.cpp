/*
 * Turns the values written in workspace steps into Steam app ids, icon file paths and Xbox product
 * ids, each trimmed and refused when nothing is left.
 */
#include "games/icon_values.h"

#include <algorithm>

#include "base/text.h"

namespace vh::games {

Result<std::string> steamAppIdFromValue(std::string_view value) {
  std::string text(value);
  if (containsText(text, "steam://")) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits),
                 [](char c) { return c >= '0' && c <= '9'; });
    text = digits;
  }
  std::string appId(trimSpace(text));
  if (appId.empty()) return fail("empty Steam app ID");
  return appId;
}

Result<std::string> steamAppIdForLookup(std::string_view value) {
  auto appId = steamAppIdFromValue(value);
  // An empty id fails with the first check's error, unchanged.
  if (!appId) return appId;
  if (!std::all_of(appId->begin(), appId->end(), [](char c) { return c >= '0' && c <= '9'; }))
    return failf("invalid Steam app ID: {}", quote(*appId));
  return appId;
}

Result<std::string> displayIconPath(std::string_view displayIcon) {
  // Without a comma, find gives npos and substr keeps the whole value; "C:\a.exe,0" gives
  // "C:\a.exe".
  std::string path(trimSpace(displayIcon.substr(0, displayIcon.find(','))));
  if (path.empty()) return fail("empty display icon path");
  return path;
}

Result<std::string> xboxProductIdFromValue(std::string_view value) {
  constexpr std::string_view marker = "ProductId=";
  if (size_t at = value.find(marker); at != std::string_view::npos) {
    // Everything up to the marker is dropped, so "x?ProductId=9N&y=1" gives "9N"; without a marker
    // the whole trimmed value is the id.
    value.remove_prefix(at + marker.size());
    value = value.substr(0, value.find('&'));
  }
  std::string productId(trimSpace(value));
  if (productId.empty()) return fail("empty Xbox product ID");
  return productId;
}

}  // namespace vh::games
