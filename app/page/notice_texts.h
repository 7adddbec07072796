#pragma once
// The words of a desktop notification about a workspace, from the page's catalogues in the
// user's language (English where a catalogue lacks them). Free of any window framework, so the
// Linux notification and the Windows balloon say the same.

#include <string>
#include <string_view>

#include "app/core/tray.h"
#include "app/page/tray_texts.h"

namespace vh::tray {

struct NoticeText {
  std::string summary;  // one line: the workspace and what became of it
  std::string body;     // what failed; empty on success
};

NoticeText noticeText(const Notice& notice, std::string_view languageTag,
                      const CatalogueSource& catalogues);

}  // namespace vh::tray
