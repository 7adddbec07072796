#pragma once
// Zip archives: one built in memory with Deflate entries and zero DOS times, and one opened from
// a file for reading entry by entry. Linux builds them with libzip, Windows on zlib (there is no
// libzip for MinGW here); both write the same bytes for the same entries.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/error.h"

namespace vh {

class ZipBuilder {
 public:
  enum class Stage { Data, Entry };
  struct EntryFailure {
    Stage stage;  // Data: the bytes could not be taken; Entry: the entry could not be made
    Error error;
  };

  ZipBuilder();
  ~ZipBuilder();
  ZipBuilder(const ZipBuilder&) = delete;
  ZipBuilder& operator=(const ZipBuilder&) = delete;

  // False when the in-memory archive could not be set up.
  Result<void> begin();
  // Adds an entry named `name` holding `content`, compressed with Deflate at the default level,
  // its modification date and time fields zero.
  std::expected<void, EntryFailure> add(const std::string& name, std::string content);
  // Writes the central directory and gives the archive's bytes; the builder is spent.
  Result<std::string> finish();

 private:
  struct State;  // the platform's
  std::unique_ptr<State> state_;
};

class ZipReader {
 public:
  ZipReader();
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  Result<void> open(const std::filesystem::path& path);
  uint64_t entryCount() const;
  std::string entryName(uint64_t index) const;
  // True when the entry was stored as a symbolic link (a Unix file mode in its attributes).
  bool isSymbolicLink(uint64_t index) const;
  // The entry's uncompressed bytes; fails without reading more when the entry is larger than
  // `limit`. The stage tells whether the entry could not be opened or not be read.
  struct ReadFailure {
    bool opening;
    Error error;
  };
  std::expected<std::string, ReadFailure> read(uint64_t index, uint64_t limit) const;

 private:
  struct State;  // the platform's
  std::unique_ptr<State> state_;
};

}  // namespace vh
