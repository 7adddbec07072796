/*
 * Implements ZipBuilder and ZipReader on libzip, keeping each one's libzip handles in a State
 * struct that the class owns through a pointer, so the header names no libzip types. Record layout
 * constants, the empty-archive bytes, the size-limit message and the symbolic-link test come from
 * the zip_records helpers. The builder must go begin, then add per entry, then finish once. Entry
 * bytes live in State until finish, where libzip compresses them into a memory buffer that State
 * also references, so the result can be read back and its DOS times zeroed.
 */
#include "app/services/zip_archive.h"

#include <zip.h>

#include <deque>

#include "app/services/zip_records.h"

namespace vh {

using zip_records::get16;
using zip_records::get32;

namespace {

Error errorOf(zip_error_t* error) {
  return Error(zip_error_strerror(error));
}

// zip_open gives only an integer code, so a temporary error record turns it into a message and is
// then released.
Error errorOfCode(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  Error result(zip_error_strerror(&error));
  zip_error_fini(&error);
  return result;
}

// Zeroes a two-byte field in place; the caller keeps both bytes in range.
void clear16(std::string& bytes, size_t at) {
  bytes[at] = bytes[at + 1] = '\0';
}

// libzip keeps modification times as time_t and turns a zero DOS date into 1979-11-30, so the
// zero date and time are written into the finished archive's headers directly. The data and
// its checksums do not cover the headers.
void clearDosTimes(std::string& bytes) {
  using namespace zip_records;
  // Only a record sitting exactly at the end is found, so an archive with a comment is left as
  // libzip wrote it.
  if (bytes.size() < endRecordSize) return;
  size_t end = bytes.size() - endRecordSize;
  if (get32(bytes, end) != endRecordSignature) return;
  // Offset +16 is where the central directory starts, and +10 is how many entries it lists.
  size_t at = get32(bytes, end + 16);
  for (size_t i = 0, count = get16(bytes, end + 10); i < count; ++i) {
    // A header that overruns the end record or lacks its signature ends the pass early.
    if (at + centralHeaderSize > end || get32(bytes, at) != centralHeaderSignature) return;
    clear16(bytes, at + 12);  // time
    clear16(bytes, at + 14);  // date
    // Offset +42 points at the local header, whose time and date are at +10 and +12.
    size_t local = get32(bytes, at + 42);
    if (local + localHeaderSize <= end && get32(bytes, local) == localHeaderSignature) {
      clear16(bytes, local + 10);
      clear16(bytes, local + 12);
    }
    // A 9-byte name with no extra field or comment advances 46 + 9 = 55 bytes.
    at += centralHeaderSize + get16(bytes, at + 28) + get16(bytes, at + 30) + get16(bytes, at + 32);
  }
}

}  // namespace

// Releases whatever finish did not: an archive left open, and the extra buffer reference that
// begin took.
struct ZipBuilder::State {
  ~State() {
    if (archive) zip_discard(archive);
    if (buffer) zip_source_free(buffer);
  }
  zip_t* archive = nullptr;
  zip_source_t* buffer = nullptr;
  // A deque is used rather than a vector, because growing a deque never moves earlier strings, so
  // the pointers handed to libzip stay valid.
  std::deque<std::string> contents;  // kept alive until finish(): libzip reads them then
  // A count of zero at finish returns the fixed empty archive instead of reading the buffer.
  size_t entries = 0;
};

// State is allocated here, so every method may use state_ without a null check.
ZipBuilder::ZipBuilder() : state_(std::make_unique<State>()) {}
ZipBuilder::~ZipBuilder() = default;

Result<void> ZipBuilder::begin() {
  zip_error_t error;
  zip_error_init(&error);
  state_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!state_->buffer) {
    Error e = errorOf(&error);
    zip_error_fini(&error);
    return std::unexpected(e);
  }
  // The archive takes over one reference; keep our own so the bytes outlive zip_close.
  zip_source_keep(state_->buffer);
  // ZIP_TRUNCATE starts an empty archive over the empty buffer.
  state_->archive = zip_open_from_source(state_->buffer, ZIP_TRUNCATE, &error);
  if (!state_->archive) {
    Error e = errorOf(&error);
    zip_error_fini(&error);
    zip_source_free(state_->buffer);  // the failed open dropped its reference
    return std::unexpected(e);
  }
  zip_error_fini(&error);
  return {};
}

std::expected<void, ZipBuilder::EntryFailure> ZipBuilder::add(const std::string& name,
                                                              std::string content) {
  if (!state_->archive)
    return std::unexpected(EntryFailure{Stage::Entry, Error("archive not open")});
  // The bytes are stored first, since the source only points into them and libzip reads them at
  // zip_close.
  const std::string& data = state_->contents.emplace_back(std::move(content));
  zip_source_t* source = zip_source_buffer(state_->archive, data.data(), data.size(), 0);
  if (!source)
    return std::unexpected(EntryFailure{Stage::Data, errorOf(zip_get_error(state_->archive))});
  // When the add fails the archive has not taken the source, so it is freed here.
  zip_int64_t index = zip_file_add(state_->archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return std::unexpected(EntryFailure{Stage::Entry, errorOf(zip_get_error(state_->archive))});
  }
  // The entry is counted once it exists, before its compression is set.
  ++state_->entries;
  auto entry = static_cast<zip_uint64_t>(index);
  // Level 0 means libzip's default Deflate level.
  if (zip_set_file_compression(state_->archive, entry, ZIP_CM_DEFLATE, 0) != 0) {
    return std::unexpected(EntryFailure{Stage::Entry, errorOf(zip_get_error(state_->archive))});
  }
  return {};
}

Result<std::string> ZipBuilder::finish() {
  if (!state_->archive) return fail("archive not open");
  zip_t* archive = state_->archive;
  // The handle is cleared first, so a second finish fails and the destructor skips it.
  state_->archive = nullptr;
  if (zip_close(archive) != 0) {
    Error e = errorOf(zip_get_error(archive));
    zip_discard(archive);
    return std::unexpected(e);
  }
  // Checked after close, because libzip writes no bytes at all for zero entries.
  if (state_->entries == 0) return zip_records::emptyArchive();

  zip_stat_t stat;
  // The buffer can be read after close only through the reference begin kept.
  if (zip_source_stat(state_->buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
    return std::unexpected(errorOf(zip_source_error(state_->buffer)));
  if (zip_source_open(state_->buffer) != 0)
    return std::unexpected(errorOf(zip_source_error(state_->buffer)));
  std::string bytes(stat.size, '\0');
  zip_int64_t n = zip_source_read(state_->buffer, bytes.data(), bytes.size());
  zip_source_close(state_->buffer);
  if (n < 0 || static_cast<zip_uint64_t>(n) != stat.size)
    return fail("could not read the finished archive");
  // The headers exist only after zip_close, so they are patched now.
  clearDosTimes(bytes);
  return bytes;
}

struct ZipReader::State {
  ~State() {
    if (archive) zip_discard(archive);
  }
  zip_t* archive = nullptr;
};

ZipReader::ZipReader() : state_(std::make_unique<State>()) {}
ZipReader::~ZipReader() = default;

Result<void> ZipReader::open(const std::filesystem::path& path) {
  int code = 0;
  // path.string() hands libzip the path in its narrow native form.
  state_->archive = zip_open(path.string().c_str(), ZIP_RDONLY, &code);
  if (!state_->archive) return std::unexpected(errorOfCode(code));
  return {};
}

uint64_t ZipReader::entryCount() const {
  zip_int64_t n = zip_get_num_entries(state_->archive, 0);
  // A negative count reads as zero entries.
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

std::string ZipReader::entryName(uint64_t index) const {
  const char* name = zip_get_name(state_->archive, index, ZIP_FL_ENC_GUESS);
  return name ? name : "";
}

bool ZipReader::isSymbolicLink(uint64_t index) const {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(state_->archive, index, 0, &system, &attributes) != 0)
    return false;
  // Decides from the recorded host system and the Unix mode kept in the attributes' upper half.
  return zip_records::isUnixSymbolicLink(system, attributes);
}

std::expected<std::string, ZipReader::ReadFailure> ZipReader::read(uint64_t index,
                                                                   uint64_t limit) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // Stat and open failures set `opening` true, and inflate failures set it false.
  if (zip_stat_index(state_->archive, index, 0, &stat) != 0)
    return std::unexpected(ReadFailure{true, errorOf(zip_get_error(state_->archive))});
  // A recorded size over the limit fails before any decompression.
  if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit)
    return std::unexpected(ReadFailure{true, zip_records::sizeLimitError(stat.size, limit)});

  zip_file_t* file = zip_fopen_index(state_->archive, index, 0);
  if (!file) return std::unexpected(ReadFailure{true, errorOf(zip_get_error(state_->archive))});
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
      return std::unexpected(ReadFailure{
          false, zip_records::sizeLimitError(content.size() + static_cast<uint64_t>(n), limit)});
    }
    content.append(chunk, static_cast<size_t>(n));
  }
  zip_fclose(file);
  return content;
}

}  // namespace vh
