/*
 * Checks noticeText, which words a notice's summary from its kind and workspace name in the
 * language of a tag, reading catalogues through the given lookup function. The notice's reason
 * passes through unchanged as the body.
 */
#include "app/page/notice_texts.h"

#include <gtest/gtest.h>

#include "app/page/page_assets.h"

namespace vh::tray {
namespace {

// Serves the catalogues embedded with the page, at /src/locales/<code>.json, so the test checks
// the texts the page itself ships.
std::optional<std::string_view> pageCatalogue(std::string_view code) {
  return page::findPageAsset("/src/locales/" + std::string(code) + ".json");
}

TEST(NoticeTexts, EachOutcomeIsWordedInTheLanguageOfTheTag) {
  using Kind = Notice::Kind;
  struct Case {
    Kind kind;
    const char* tag;
    const char* summary;
  } cases[] = {
      {Kind::activated, "en", "Dev is active"},
      {Kind::activationFailed, "en", "Dev could not be activated"},
      {Kind::tornDown, "en", "Dev was torn down"},
      {Kind::teardownFailed, "en", "Dev was not torn down completely"},
      {Kind::activated, "de", "Dev ist aktiv"},
      {Kind::activationFailed, "pl", "Nie udało się aktywować Dev"},
      {Kind::tornDown, "nl", "Dev is afgebroken"},
      {Kind::teardownFailed, "pt-BR", "Dev não foi desmontado por completo"},
      {Kind::activated, "es", "Dev está activo"},
      // A tag without a catalogue of its own reads English.
      {Kind::activated, "fr-FR", "Dev is active"},
  };
  for (const Case& c : cases) {
    // A notice is built from its kind, the workspace name and the reason shown as the body.
    NoticeText text = noticeText({c.kind, "Dev", "why"}, c.tag, pageCatalogue);
    EXPECT_EQ(text.summary, c.summary) << c.tag;
    EXPECT_EQ(text.body, "why");
  }
}

// A name containing "{{name}}" and markup is inserted once as plain text, neither substituted
// again nor escaped. With no catalogue at all, even "de" gets the English wording.
TEST(NoticeTexts, AWorkspaceNameIsNeverReadAsAPlaceholderAndAMissingCatalogueReadsEnglish) {
  auto none = [](std::string_view) -> std::optional<std::string_view> { return std::nullopt; };
  EXPECT_EQ(noticeText({Notice::Kind::tornDown, "{{name}} & <b>", ""}, "de", none).summary,
            "{{name}} & <b> was torn down");
}

}  // namespace
}  // namespace vh::tray
