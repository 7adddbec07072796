/*
 * Tests the tray menu texts. initialTrayTexts gives English titles and tooltips, and
 * translatedTrayTexts and getTrayTranslation take titles from the catalogue that trayCatalogueCode
 * picks for a tag, falling back per key to the English text. The lookup here serves the fixed
 * kCatalogues map, which includes an incomplete table, one with a non-text value and one that does
 * not parse.
 */
#include "app/page/tray_texts.h"

#include <map>

#include <gtest/gtest.h>

namespace vh::tray {
namespace {

// std::less<> lets find take a std::string_view without building a std::string.
const std::map<std::string, std::string, std::less<>> kCatalogues = {
    {"en", R"({"tray.open": "Open", "tray.manual": "Manual", "tray.settings": "Settings",
               "tray.exit": "Exit", "nav.contexts": "Contexts"})"},
    {"de", R"({"tray.open": "Öffnen", "tray.manual": "Handbuch",
               "tray.settings": "Einstellungen", "tray.exit": "Beenden"})"},
    {"pt-BR", R"({"tray.open": "Abrir", "tray.manual": "Manual",
                  "tray.settings": "Definições", "tray.exit": "Sair"})"},
    // Lacks tray.exit.
    {"nl", R"({"tray.open": "Openen", "tray.manual": "Handleiding",
               "tray.settings": "Instellingen"})"},
    // Not an object of texts.
    {"pl", R"({"tray.open": "Otwórz", "tray.count": 4})"},
    // Does not parse.
    {"es", R"({"tray.open": "Abrir",)"},
};

// An unknown code gives nullopt, as a missing catalogue would.
std::optional<std::string_view> catalogue(std::string_view code) {
  auto found = kCatalogues.find(code);
  if (found == kCatalogues.end()) return std::nullopt;
  return found->second;
}

TEST(TrayTexts, InitialTextsAreEnglishWithTheirTooltips) {
  TrayTexts t = initialTrayTexts();
  EXPECT_EQ(t.open.title, "Open");
  EXPECT_EQ(t.open.tooltip, "Open Vornhall");
  EXPECT_EQ(t.manual.tooltip, "Open Manual");
  EXPECT_EQ(t.settings.tooltip, "Open Settings");
  EXPECT_EQ(t.exit.title, "Exit");
  EXPECT_EQ(t.exit.tooltip, "Exit Application");
}

// The open and exit tooltips begin with the translated title. The manual and settings tooltips
// keep the English word "Open" before it, and exit keeps the English "Application".
TEST(TrayTexts, GermanTitlesWithEnglishTooltipWords) {
  TrayTexts t = translatedTrayTexts("de", catalogue);
  EXPECT_EQ(t.open.title, "Öffnen");
  EXPECT_EQ(t.open.tooltip, "Öffnen Vornhall");
  EXPECT_EQ(t.manual.title, "Handbuch");
  EXPECT_EQ(t.manual.tooltip, "Open Handbuch");
  EXPECT_EQ(t.settings.title, "Einstellungen");
  EXPECT_EQ(t.settings.tooltip, "Open Einstellungen");
  EXPECT_EQ(t.exit.title, "Beenden");
  EXPECT_EQ(t.exit.tooltip, "Beenden Application");
}

// Tags match table codes exactly and case-sensitively. Anything else, including "DE", "de-DE",
// "pt", "pt-br" and the empty tag, selects "en".
TEST(TrayTexts, TagsChooseTablesByExactComparison) {
  struct Case {
    std::string_view tag;
    std::string_view table;
  };
  for (Case c : {Case{"de", "de"}, Case{"pt-BR", "pt-BR"}, Case{"nl", "nl"}, Case{"pl", "pl"},
                 Case{"es", "es"}, Case{"en", "en"}, Case{"DE", "en"}, Case{"de-DE", "en"},
                 Case{"pt", "en"}, Case{"pt-br", "en"}, Case{"fr", "en"}, Case{"", "en"}}) {
    EXPECT_EQ(trayCatalogueCode(c.tag), c.table) << c.tag;
  }
  // "de-DE" selects the English table, so the English text comes back.
  EXPECT_EQ(getTrayTranslation("de-DE", "tray.open", "Open", catalogue), "Open");
  EXPECT_EQ(getTrayTranslation("pt-BR", "tray.settings", "Settings", catalogue), "Definições");
}

TEST(TrayTexts, BrokenOrIncompleteTablesGiveTheFallback) {
  // A missing key falls back for that item only.
  TrayTexts nl = translatedTrayTexts("nl", catalogue);
  // nl has no tray.exit, so the exit title and its tooltip use the English fallback while open is
  // still translated.
  EXPECT_EQ(nl.open.title, "Openen");
  EXPECT_EQ(nl.exit.title, "Exit");
  EXPECT_EQ(nl.exit.tooltip, "Exit Application");
  // A table with a non-text value, or one that does not parse, falls back for every key.
  EXPECT_EQ(getTrayTranslation("pl", "tray.open", "Open", catalogue), "Open");
  EXPECT_EQ(getTrayTranslation("es", "tray.open", "Open", catalogue), "Open");
  // A table that is not there at all.
  auto none = [](std::string_view) -> std::optional<std::string_view> { return std::nullopt; };
  // With no table at all, the caller's fallback text is returned.
  EXPECT_EQ(getTrayTranslation("de", "tray.manual", "Manual", none), "Manual");
}

}  // namespace
}  // namespace vh::tray
