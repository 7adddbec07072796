/*
 * Fills the balloon fields of NOTIFYICONDATAW from a notice's texts, each cut to its fixed-size
 * field.
 */
#include "app/windows/notice_balloon.h"

#include <algorithm>
#include <iterator>

#include "base/text.h"
#include "os/windows/wide_text.h"

namespace vh::windows {
namespace {

template <size_t N>
void copyField(wchar_t (&field)[N], const std::string& text) {
  // Cut to N - 1 so the final NUL fits; the field is zeroed first so no earlier, longer text
  // survives behind the new one.
  std::wstring wide = os::toWide(truncateUtf16(text, N - 1));
  std::fill(std::begin(field), std::end(field), L'\0');
  std::copy(wide.begin(), wide.end(), field);
}

}  // namespace

void fillBalloon(NOTIFYICONDATAW& data, const tray::NoticeText& text, bool failure) {
  data.uFlags |= NIF_INFO;
  bool plain = text.body.empty();
  copyField(data.szInfoTitle, plain ? std::string("Vornhall") : text.summary);
  copyField(data.szInfo, plain ? text.summary : text.body);
  data.dwInfoFlags = failure ? NIIF_ERROR : NIIF_INFO;
}

}  // namespace vh::windows
