// The reader of Battle.net's ".build.info": the input is the file beside a game's program.
// A code it gives is one field of one row, so it never holds a separator or line break.

#include <cstddef>
#include <cstdint>

#include "fuzz/support/check.h"
#include "fuzz/support/temp_folder.h"
#include "games/battlenet_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vh::fuzz::TempFolder folder;
  vh::fuzz::writeInput(folder.path() / ".build.info", data, size);

  auto code = vh::games::parseBattleNetGameCode((folder.path() / "Game.exe").string());
  if (code) {
    vh::fuzz::check(!code->empty(), "a found code is not empty");
    vh::fuzz::check(code->find_first_of("|\n") == std::string::npos,
                    "a found code is a single field");
  }
  return 0;
}
