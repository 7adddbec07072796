/*
 * Turns sway configuration text into the key combinations its bindsym lines bind, each rewritten
 * into one spelling so that two combinations can be compared by plain string equality.
 * readConfigText takes the text out of a get_config reply, boundCombinations splits it into lines
 * and words, and normaliseCombination orders the modifiers by rank and lowers single-letter keys.
 */
#include "os/linux/sway/binding_config.h"

#include <algorithm>
#include <sstream>

#include "base/json.h"
#include "base/text.h"

namespace vh::os::sway {
namespace {

// Splits at every separator; two adjacent separators give an empty piece between them, while a
// trailing separator adds no empty piece.
std::vector<std::string> pieces(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::istringstream in{std::string(text)};
  for (std::string piece; std::getline(in, piece, separator);) out.push_back(piece);
  return out;
}

// Splits at runs of whitespace, so indentation and doubled spaces give no empty words.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The modifier's rank in the normal spelling, or -1 for the key itself.
int modifierRank(const std::string& part) {
  // Each row lists the names of one modifier, and the row index is its rank, matching the order of
  // spelled in normaliseCombination; matching is exact, so callers pass the part in lower case.
  static const std::vector<std::vector<std::string>> names = {
      {"mod4", "super"}, {"ctrl", "control"}, {"mod1", "alt"}, {"shift"}};
  for (size_t i = 0; i < names.size(); ++i)
    if (std::find(names[i].begin(), names[i].end(), part) != names[i].end())
      return static_cast<int>(i);
  return -1;
}

}  // namespace

// Example: "shift+Super+E" sets Shift and Mod4 and keeps key "e", giving "Mod4+Shift+e"; a longer
// key such as "Return" keeps its case, a repeated modifier counts once, and of several
// non-modifier parts the last one wins.
std::string normaliseCombination(std::string_view combination) {
  static const char* spelled[] = {"Mod4", "Ctrl", "Mod1", "Shift"};
  bool held[4] = {};
  std::string key;
  for (const std::string& part : pieces(combination, '+')) {
    int rank = modifierRank(toLower(part));
    if (rank >= 0)
      held[rank] = true;
    else
      key = part.size() == 1 ? toLower(part) : part;
  }
  std::string out;
  for (int i = 0; i < 4; ++i)
    if (held[i]) out += std::string(spelled[i]) + "+";
  return out + key;
}

// Only lines whose first word is bindsym count, and the first later word not starting with "--" is
// the combination: "bindsym --release Mod4+x exec foo" gives "Mod4+x"; a bindsym line with only
// flags adds nothing.
std::vector<std::string> boundCombinations(std::string_view configText) {
  std::vector<std::string> bound;
  for (const std::string& line : pieces(configText, '\n')) {
    auto w = words(line);
    if (w.empty() || w[0] != "bindsym") continue;
    // Flags come before the combination.
    auto combination = std::find_if(
        w.begin() + 1, w.end(), [](const std::string& word) { return !word.starts_with("--"); });
    if (combination != w.end()) bound.push_back(normaliseCombination(*combination));
  }
  return bound;
}

// Reads only the first JSON value of the reply, and fails unless it is an object with a string
// "config" member.
Result<std::string> readConfigText(std::string_view getConfigReply) {
  auto reply = json::parseFirst(getConfigReply);
  if (!reply || !reply->is_object()) return fail("sway: unreadable get_config reply");
  auto config = reply->find("config");
  if (config == reply->end() || !config->is_string())
    return fail("sway: the get_config reply holds no configuration");
  return config->get<std::string>();
}

}  // namespace vh::os::sway
