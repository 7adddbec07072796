#pragma once
// The byte layout of the zip records both platforms' archives share: the little-endian fields,
// the record signatures and sizes, the archive without entries, and the size-limit refusal.

#include <cstdint>
#include <string>

#include "base/error.h"

namespace vh::zip_records {

constexpr uint32_t localHeaderSignature = 0x04034b50;
constexpr uint32_t centralHeaderSignature = 0x02014b50;
constexpr uint32_t endRecordSignature = 0x06054b50;
constexpr size_t localHeaderSize = 30, centralHeaderSize = 46, endRecordSize = 22;

uint16_t get16(const std::string& bytes, size_t at);
uint32_t get32(const std::string& bytes, size_t at);
void put16(std::string& bytes, uint16_t value);
void put32(std::string& bytes, uint32_t value);

// An archive without entries: only the end-of-central-directory record. An empty backup must
// still be a valid zip file.
std::string emptyArchive();

Error sizeLimitError(uint64_t size, uint64_t limit);

// Whether an entry made on `system` (the high byte of "version made by") with these external
// attributes is a symbolic link: Unix archivers keep the file mode in the upper half, 0120000
// being a link.
bool isUnixSymbolicLink(uint8_t system, uint32_t attributes);

}  // namespace vh::zip_records
