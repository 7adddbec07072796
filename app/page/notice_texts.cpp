/*
 * Builds a workspace notice: a per-kind catalogue key with its English fallback gives the summary,
 * whose {{name}} placeholder gets the workspace name; the body is the notice's problem text
 * unchanged.
 */
#include "app/page/notice_texts.h"

#include "base/text.h"

namespace vh::tray {
namespace {

struct Words {
  std::string_view key;
  std::string_view english;
};

Words summaryWords(Notice::Kind kind) {
  switch (kind) {
    case Notice::Kind::activated:
      return {"notice.activated", "{{name}} is active"};
    case Notice::Kind::activationFailed:
      return {"notice.activation_failed", "{{name}} could not be activated"};
    case Notice::Kind::tornDown:
      return {"notice.torn_down", "{{name}} was torn down"};
    case Notice::Kind::teardownFailed:
      return {"notice.teardown_failed", "{{name}} was not torn down completely"};
  }
  // Reached only for a kind outside the four enumerators, which reads as an activation.
  return {"notice.activated", "{{name}} is active"};
}

}  // namespace

NoticeText noticeText(const Notice& notice, std::string_view languageTag,
                      const CatalogueSource& catalogues) {
  Words words = summaryWords(notice.kind);
  std::string summary = getTrayTranslation(languageTag, words.key, words.english, catalogues);
  // Example: activationFailed for workspace "Docs" with no catalogue gives the summary "Docs could
  // not be activated".
  return {fillPlaceholders(std::move(summary), {{"name", notice.workspaceName}}), notice.problem};
}

}  // namespace vh::tray
