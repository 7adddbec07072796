/*
 * Tray menu texts: fixed English ones for a menu built before a language is known, and translated
 * ones from the page catalogue chosen by language tag, where each text falls back to English when
 * the catalogue is missing, fails to parse or lacks the key.
 */
#include "app/page/tray_texts.h"

#include <array>
#include <nlohmann/json.hpp>

namespace vh::tray {

TrayTexts initialTrayTexts() {
  return {
      .open = {"Open", "Open Vornhall"},
      .manual = {"Manual", "Open Manual"},
      .settings = {"Settings", "Open Settings"},
      .exit = {"Exit", "Exit Application"},
  };
}

std::string_view trayCatalogueCode(std::string_view tag) {
  // Only exact tags match: "de-AT", "pt" or "pt-br" all fall back to "en".
  static constexpr std::array<std::string_view, 5> kOwnTables{"nl", "pl", "de", "es", "pt-BR"};
  for (std::string_view code : kOwnTables) {
    if (tag == code) return code;
  }
  return "en";
}

std::string getTrayTranslation(std::string_view tag, std::string_view key,
                               std::string_view fallback, const CatalogueSource& catalogues) {
  // The "en" code is asked of the source too; when it has no table, the fallback is used.
  std::optional<std::string_view> text = catalogues(trayCatalogueCode(tag));
  if (!text) return std::string(fallback);
  // The whole table must be an object of texts, as the page reads it; anything else is treated
  // as a table that does not parse.
  nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
  if (table.is_discarded() || !table.is_object()) return std::string(fallback);
  // One non-string value anywhere rejects the whole table: {"tray.open": "X", "count": 3} still
  // gives "Open".
  for (const auto& [name, value] : table.items()) {
    if (!value.is_string()) return std::string(fallback);
  }
  auto found = table.find(key);
  if (found == table.end()) return std::string(fallback);
  // The get cannot throw here, since every value was checked to be a string above.
  return found->get<std::string>();
}

TrayTexts translatedTrayTexts(std::string_view tag, const CatalogueSource& catalogues) {
  auto title = [&](std::string_view key, std::string_view fallback) {
    return getTrayTranslation(tag, key, fallback, catalogues);
  };
  // Each lookup parses the catalogue anew, so one call parses it four times.
  std::string open = title("tray.open", "Open");
  std::string manual = title("tray.manual", "Manual");
  std::string settings = title("tray.settings", "Settings");
  std::string exit = title("tray.exit", "Exit");
  // Tooltips join the translated title with English words in English order: a tray.exit of "X"
  // gives the tooltip "X Application".
  return {
      .open = {open, open + " Vornhall"},
      .manual = {manual, "Open " + manual},
      .settings = {settings, "Open " + settings},
      .exit = {exit, exit + " Application"},
  };
}

}  // namespace vh::tray
