/*
 * Builds zip archives in memory with libzip and reads entries from zip files on disk. A ZipBuilder
 * is driven as begin, then add for each entry, then finish once. Entry bytes stay in the builder
 * until finish, because libzip compresses them only when the archive is closed into a memory
 * buffer that the builder keeps its own reference to. The bytes are then copied out and each
 * header's DOS time and date is zeroed. A ZipReader opens a file read-only and answers per-index
 * queries, and read caps the uncompressed size both from the recorded size and while inflating.
 */
#include "app/services/zip_archive.h"

#include <zip.h>

#include <fmt/format.h>

namespace vh {
namespace {

Error errorOf(zip_error_t* error) {
  return Error(zip_error_strerror(error));
}

// zip_open reports only an integer code, so a temporary error record is built from it to get the
// message and is then released.
Error errorOfCode(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  Error result(zip_error_strerror(&error));
  zip_error_fini(&error);
  return result;
}

// An archive without entries: only the end-of-central-directory record. libzip writes
// nothing at all for an empty archive, but an empty backup must still be a valid zip file.
std::string emptyArchive() {
  // Everything after the signature stays zero, so the record lists no entries.
  std::string record(22, '\0');
  record[0] = 'P';
  record[1] = 'K';
  record[2] = 5;
  record[3] = 6;
  return record;
}

Error sizeLimitError(uint64_t size, uint64_t limit) {
  return Error(
      fmt::format("uncompressed size {} bytes exceeds the limit of {} bytes for a "
                  "workspace file",
                  size, limit));
}

// Reads a little-endian 16-bit field: bytes 0x34, 0x12 give 0x1234. The caller keeps both bytes
// inside the string.
uint16_t get16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}
// The low half comes first, so bytes 01 00 02 00 give 0x00020001.
uint32_t get32(const std::string& b, size_t at) {
  return get16(b, at) | uint32_t{get16(b, at + 2)} << 16;
}
void clear16(std::string& b, size_t at) {
  b[at] = b[at + 1] = '\0';
}

// libzip keeps modification times as time_t and turns a zero DOS date into 1979-11-30, so the
// zero date and time are written into the finished archive's headers directly. The data and
// its checksums do not cover the headers.
void clearDosTimes(std::string& bytes) {
  constexpr size_t kEndRecord = 22, kCentralHeader = 46, kLocalHeader = 30;
  // The end record is looked for only in the last 22 bytes, so an archive that carries a comment
  // is returned untouched.
  if (bytes.size() < kEndRecord) return;
  size_t end = bytes.size() - kEndRecord;
  if (get32(bytes, end) != 0x06054b50) return;
  // Offset +16 holds where the central directory starts, and +10 holds how many entries it lists.
  size_t at = get32(bytes, end + 16);
  for (size_t i = 0, count = get16(bytes, end + 10); i < count; ++i) {
    // A header that would run into the end record, or that lacks the central signature, stops the
    // pass; entries before it are already cleared.
    if (at + kCentralHeader > end || get32(bytes, at) != 0x02014b50) return;
    clear16(bytes, at + 12);  // time
    clear16(bytes, at + 14);  // date
    // Offset +42 is the entry's local header offset. That header's time and date sit at +10 and
    // +12 and are cleared only if the header lies before the end record and carries its signature.
    size_t local = get32(bytes, at + 42);
    if (local + kLocalHeader <= end && get32(bytes, local) == 0x04034b50) {
      clear16(bytes, local + 10);
      clear16(bytes, local + 12);
    }
    // The next header follows the fixed 46 bytes plus the name, extra field and comment lengths at
    // +28, +30 and +32; a 9-byte name with neither of the others moves 55 bytes on.
    at += kCentralHeader + get16(bytes, at + 28) + get16(bytes, at + 30) + get16(bytes, at + 32);
  }
}

}  // namespace

ZipBuilder::ZipBuilder() = default;

ZipBuilder::~ZipBuilder() {
  // An archive is still held only if finish was never reached, and the buffer here is the
  // builder's own reference taken in begin.
  if (archive_) zip_discard(archive_);
  if (buffer_) zip_source_free(buffer_);
}

Result<void> ZipBuilder::begin() {
  zip_error_t error;
  zip_error_init(&error);
  buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer_) {
    Error e = errorOf(&error);
    zip_error_fini(&error);
    return std::unexpected(e);
  }
  // The archive takes over one reference; keep our own so the bytes outlive zip_close.
  zip_source_keep(buffer_);
  // ZIP_TRUNCATE starts an empty archive over the empty buffer.
  archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
  if (!archive_) {
    Error e = errorOf(&error);
    zip_error_fini(&error);
    zip_source_free(buffer_);  // the failed open dropped its reference
    return std::unexpected(e);
  }
  zip_error_fini(&error);
  return {};
}

std::expected<void, ZipBuilder::EntryFailure> ZipBuilder::add(const std::string& name,
                                                              std::string content) {
  if (!archive_) return std::unexpected(EntryFailure{Stage::Entry, Error("archive not open")});
  // The bytes are stored before the source is made, because the source points into them without
  // copying and libzip reads them only at zip_close.
  const std::string& data = contents_.emplace_back(std::move(content));
  zip_source_t* source = zip_source_buffer(archive_, data.data(), data.size(), 0);
  if (!source) return std::unexpected(EntryFailure{Stage::Data, errorOf(zip_get_error(archive_))});
  // If adding fails the archive did not take the source, so the source is freed here.
  zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return std::unexpected(EntryFailure{Stage::Entry, errorOf(zip_get_error(archive_))});
  }
  // The entry is counted as soon as it exists, even if setting its compression then fails.
  ++entries_;
  auto entry = static_cast<zip_uint64_t>(index);
  // Level 0 asks libzip for Deflate's default level.
  if (zip_set_file_compression(archive_, entry, ZIP_CM_DEFLATE, 0) != 0) {
    return std::unexpected(EntryFailure{Stage::Entry, errorOf(zip_get_error(archive_))});
  }
  return {};
}

Result<std::string> ZipBuilder::finish() {
  if (!archive_) return fail("archive not open");
  zip_t* archive = archive_;
  // The handle is cleared before closing, so neither a second finish nor the destructor reuses it.
  archive_ = nullptr;
  if (zip_close(archive) != 0) {
    Error e = errorOf(zip_get_error(archive));
    // A failed close leaves the archive open, so it is discarded here.
    zip_discard(archive);
    return std::unexpected(e);
  }
  if (entries_ == 0) return emptyArchive();

  zip_stat_t stat;
  // The buffer is still readable after close only through the reference that begin kept.
  if (zip_source_stat(buffer_, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return std::unexpected(errorOf(zip_source_error(buffer_)));
  if (zip_source_open(buffer_) != 0) return std::unexpected(errorOf(zip_source_error(buffer_)));
  std::string bytes(stat.size, '\0');
  zip_int64_t n = zip_source_read(buffer_, bytes.data(), bytes.size());
  zip_source_close(buffer_);
  if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size)
    return fail("could not read the finished archive");
  // The headers are patched only now, because libzip writes them during zip_close.
  clearDosTimes(bytes);
  return bytes;
}

ZipReader::~ZipReader() {
  if (archive_) zip_discard(archive_);
}

Result<void> ZipReader::open(const std::filesystem::path& path) {
  int code = 0;
  archive_ = zip_open(path.string().c_str(), ZIP_RDONLY, &code);
  if (!archive_) return std::unexpected(errorOfCode(code));
  return {};
}

uint64_t ZipReader::entryCount() const {
  zip_int64_t n = zip_get_num_entries(archive_, 0);
  // A negative count from libzip reads as zero entries.
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

std::string ZipReader::entryName(uint64_t index) const {
  // A missing name comes back as an empty string.
  const char* name = zip_get_name(archive_, index, ZIP_FL_ENC_GUESS);
  return name ? name : "";
}

bool ZipReader::isSymbolicLink(uint64_t index) const {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) != 0) return false;
  // Unix archivers keep the file mode in the upper half; 0120000 is a symbolic link.
  constexpr zip_uint32_t typeMask = 0170000, symbolicLink = 0120000;
  // For example, mode 0120777 stored as 0xA1FF0000 shifts to 0xA1FF, and masking that gives
  // 0120000, so the entry is a link.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & typeMask) == symbolicLink;
}

std::expected<std::string, ZipReader::ReadFailure> ZipReader::read(uint64_t index,
                                                                   uint64_t limit) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Failures up to opening the entry set `opening` true, and failures while inflating set it
  // false.
  if (zip_stat_index(archive_, index, 0, &stat) != 0)
    return std::unexpected(ReadFailure{true, errorOf(zip_get_error(archive_))});
  // When libzip reports a recorded size, an entry is rejected from that size alone, before any
  // inflating.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
    return std::unexpected(ReadFailure{true, sizeLimitError(stat.size, limit)});

  zip_file_t* file = zip_fopen_index(archive_, index, 0);
  if (!file) return std::unexpected(ReadFailure{true, errorOf(zip_get_error(archive_))});
  std::string content;
  char chunk[16384];
  for (;;) {
    zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
    if (n < 0) {
      Error e = errorOf(zip_file_get_error(file));
      zip_fclose(file);
      return std::unexpected(ReadFailure{false, e});
    }
    if (n == 0) break;
    // The recorded size can lie; never inflate more than the limit allows.
    if (content.size() + static_cast<uint64_t>(n) > limit) {
      zip_fclose(file);
      return std::unexpected(
          ReadFailure{false, sizeLimitError(content.size() + static_cast<uint64_t>(n), limit)});
    }
    content.append(chunk, static_cast<size_t>(n));
  }
  zip_fclose(file);
  return content;
}

}  // namespace vh
