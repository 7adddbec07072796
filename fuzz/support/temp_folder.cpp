/*
 * Creates a uniquely named folder with mkdtemp and removes it with its contents on destruction.
 * Also writes each fuzz input to a file, aborting when setup fails.
 */
#include "fuzz/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace vh::fuzz {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "vornhall-fuzz-XXXXXX").string();
  // mkdtemp rewrites the trailing XXXXXX in place, so the string's buffer then holds the created
  // folder's name.
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure instead of throwing, so the destructor never throws.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void writeInput(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  // close flushes the stream, so a write that failed shows up in the stream state here.
  if (!out) {
    std::fprintf(stderr, "cannot write the input to %s\n", file.c_str());
    std::abort();
  }
}

}  // namespace vh::fuzz
