#pragma once
// A private folder for one fuzzing process: created fresh under the temporary folder, removed
// with everything in it when the process ends normally.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vh::fuzz {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes the bytes to the file, replacing it; aborts on failure, since a harness that cannot
// set up its input has found nothing about the code under test.
void writeInput(const std::filesystem::path& file, const uint8_t* data, size_t size);

}  // namespace vh::fuzz
