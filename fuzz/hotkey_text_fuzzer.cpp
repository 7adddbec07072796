// The hotkey text parser. It never fails; what it gives must name only known modifiers and a
// one-byte key or none, and writing that back as text ("Ctrl+Alt+E") must parse to the same hotkey.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/services/hotkey_manager.h"
#include "fuzz/support/check.h"

namespace {

using vh::os::HotkeyModifier;

constexpr std::array<std::pair<HotkeyModifier, std::string_view>, 4> kModifierNames = {{
    {HotkeyModifier::Alt, "Alt"},
    {HotkeyModifier::Control, "Ctrl"},
    {HotkeyModifier::Shift, "Shift"},
    {HotkeyModifier::Super, "Win"},
}};

// The text of a parsed hotkey, or nothing when a modifier has no name.
std::optional<std::string> textOf(const vh::HotkeySpec& spec) {
  std::string text;
  for (HotkeyModifier modifier : spec.Modifiers) {
    auto known = std::find_if(kModifierNames.begin(), kModifierNames.end(),
                              [&](const auto& entry) { return entry.first == modifier; });
    if (known == kModifierNames.end()) return std::nullopt;
    text.append(known->second).append("+");
  }
  text += spec.Key;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vh::HotkeySpec spec = vh::parseHotkeyStr(text);

  vh::fuzz::check(spec.Key.size() <= 1, "the key is one byte or none");
  auto written = textOf(spec);
  vh::fuzz::check(written.has_value(), "every modifier is a known one");
  vh::fuzz::check(vh::parseHotkeyStr(*written) == spec, "the hotkey's text parses to the hotkey");
  return 0;
}
