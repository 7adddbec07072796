/*
 * Provides the little-endian 16- and 32-bit field readers and writers for zip records held in
 * std::string, the entry-less archive, the size-limit error text and the Unix symbolic-link test.
 */
#include "app/services/zip_records.h"

#include <fmt/format.h>

namespace vh::zip_records {

uint16_t get16(const std::string& bytes, size_t at) {
  // Casting each char to uint8_t first stops bytes of 0x80 or above from sign-extending; for
  // example, 0x34 then 0x12 gives 0x1234. Callers must check that at + 1 lies within the string.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

uint32_t get32(const std::string& bytes, size_t at) {
  return get16(bytes, at) | uint32_t{get16(bytes, at + 2)} << 16;
}

void put16(std::string& bytes, uint16_t value) {
  bytes += static_cast<char>(value & 0xff);
  bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, uint32_t value) {
  put16(bytes, static_cast<uint16_t>(value & 0xffff));
  put16(bytes, static_cast<uint16_t>(value >> 16));
}

std::string emptyArchive() {
  std::string record;
  put32(record, endRecordSignature);
  // The zero-filled bytes after the signature make every disk, count, size, offset and comment
  // length 0.
  record.resize(endRecordSize, '\0');
  return record;
}

Error sizeLimitError(uint64_t size, uint64_t limit) {
  return Error(
      fmt::format("uncompressed size {} bytes exceeds the limit of {} bytes for a "
                  "workspace file",
                  size, limit));
}

bool isUnixSymbolicLink(uint8_t system, uint32_t attributes) {
  constexpr uint8_t unixSystem = 3;
  constexpr uint32_t typeMask = 0170000, symbolicLink = 0120000;
  return system == unixSystem && ((attributes >> 16) & typeMask) == symbolicLink;
}

}  // namespace vh::zip_records
