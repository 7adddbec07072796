#pragma once
// The tray menu's texts: the initial English titles and tooltips, and their translations from
// the page's catalogues with the tooltip rules. Free of any window framework so it is tested alone.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vh::tray {

struct ItemText {
  std::string title;
  std::string tooltip;
};

struct TrayTexts {
  ItemText open;
  ItemText manual;
  ItemText settings;
  ItemText exit;
};

// The catalogue text (a flat JSON object) of a language code ("en", "de", "pt-BR"), or nothing.
using CatalogueSource = std::function<std::optional<std::string_view>(std::string_view code)>;

// The titles and tooltips the menu is created with.
TrayTexts initialTrayTexts();

// The catalogue a language tag reads: "nl", "pl", "de", "es" and "pt-BR" by exact comparison,
// English for anything else.
std::string_view trayCatalogueCode(std::string_view tag);

// The key's text in the tag's catalogue; the fallback when the catalogue is missing, does not
// parse as an object of texts, or lacks the key.
std::string getTrayTranslation(std::string_view tag, std::string_view key,
                               std::string_view fallback, const CatalogueSource& catalogues);

// The four items in the tag's language. The words "Open " and " Application" of the tooltips
// stay English.
TrayTexts translatedTrayTexts(std::string_view tag, const CatalogueSource& catalogues);

}  // namespace vh::tray
