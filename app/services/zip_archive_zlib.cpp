/*
 * Builds zip archives in memory and reads them back from files, with zlib doing the Deflate work.
 * ZipBuilder keeps two growing strings, one for local headers with their compressed data and one
 * for central headers. add appends to both, and finish joins them and appends the end record;
 * begin must come first, and finish closes the archive again. ZipReader::open locates the end
 * record, then loads every central header into memory. read(index) then locates the entry's data
 * through its local header, inflates it in chunks up to a limit, and checks its size and CRC
 * against the central header.
 */
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "app/services/zip_archive.h"
#include "app/services/zip_records.h"

namespace vh {

using namespace zip_records;

namespace {

// The fields libzip writes on Linux, so that both platforms give the same bytes for the same
// entries: made by Unix with format 6.3, format 2.0 needed, Deflate at the best compression with
// libzip's window and memory (flag bit 1 says "best"), UTF-8 names flagged (bit 11) when they
// are not plain ASCII, a regular file readable and writable by all.
constexpr uint16_t madeBy = 0x033f, versionNeeded = 20;
constexpr uint16_t storedMethod = 0, deflateMethod = 8;
constexpr uint16_t encryptedFlag = 1, bestCompressionFlag = 1 << 1, utf8NameFlag = 1 << 11;
constexpr uint32_t fileAttributes = 0100666u << 16;
// add and finish refuse any size, offset or total at or above this value, because the fields that
// hold them are 32 bits wide.
constexpr uint64_t fieldLimit = 0xffffffff;  // without Zip64 records
// Serves as both the most bytes read from the file at once and the size of each inflate output
// buffer.
constexpr size_t chunkSize = 16384;

bool isAscii(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// crc32_z started from 0 gives the zip CRC-32 of the whole string, and 0 for an empty one.
uint32_t crcOf(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

Result<std::string> deflateRaw(const std::string& content) {
  z_stream stream{};
  // Negative window bits make zlib write raw Deflate with no zlib header or trailer, which is the
  // form zip entries hold.
  int status = deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL,
                            Z_DEFAULT_STRATEGY);
  if (status != Z_OK) return fail(fmt::format("Zlib error: {}", zError(status)));
  // deflateBound sizes the buffer so that the single Z_FINISH call below can finish the stream,
  // and anything short of Z_STREAM_END is treated as an error.
  std::string out(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  status = deflate(&stream, Z_FINISH);
  // Trims the buffer to the bytes produced; deflateEnd runs before the status check, so the stream
  // is freed on both paths.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) return fail(fmt::format("Zlib error: {}", zError(status)));
  return out;
}

// The fields of a local or central header from the version needed up to the name's length.
void putEntryFields(std::string& to, uint16_t flags, uint32_t crc, uint64_t compressed,
                    uint64_t size, size_t nameLength) {
  put16(to, versionNeeded);
  put16(to, flags);
  put16(to, deflateMethod);
  // Zero time and date keep the archive's bytes independent of when it was built.
  put16(to, 0);  // time
  put16(to, 0);  // date
  put32(to, crc);
  put32(to, static_cast<uint32_t>(compressed));
  put32(to, static_cast<uint32_t>(size));
  put16(to, static_cast<uint16_t>(nameLength));
  put16(to, 0);  // extra field
}

}  // namespace

// open is true only between begin and finish. count matches the end record's 16-bit entry count,
// which is why add stops at 0xffff.
struct ZipBuilder::State {
  bool open = false;
  std::string entries;    // local headers and data
  std::string directory;  // the central headers
  uint16_t count = 0;
};

ZipBuilder::ZipBuilder() : state_(std::make_unique<State>()) {}
ZipBuilder::~ZipBuilder() = default;

Result<void> ZipBuilder::begin() {
  state_->open = true;
  return {};
}

std::expected<void, ZipBuilder::EntryFailure> ZipBuilder::add(const std::string& name,
                                                              std::string content) {
  if (!state_->open) return std::unexpected(EntryFailure{Stage::Entry, Error("archive not open")});
  // The local header goes at the current end of the entries, and the central header records this
  // position as its offset.
  uint64_t offset = state_->entries.size();
  // Every refusal returns before anything is appended, so a refused entry leaves the archive as it
  // was; for example, the 65536th entry fails here.
  if (content.size() >= fieldLimit || offset >= fieldLimit || name.size() > 0xffff ||
      state_->count == 0xffff)
    return std::unexpected(
        EntryFailure{Stage::Entry, Error("entry too large for an archive without Zip64")});
  auto deflated = deflateRaw(content);
  if (!deflated) return std::unexpected(EntryFailure{Stage::Data, deflated.error()});

  // For example, "a.txt" gives flags 0x0002, while a name with an accented letter gives 0x0802.
  uint16_t flags = bestCompressionFlag | (isAscii(name) ? 0 : utf8NameFlag);
  uint32_t crc = crcOf(content);
  std::string& local = state_->entries;
  put32(local, localHeaderSignature);
  putEntryFields(local, flags, crc, deflated->size(), content.size(), name.size());
  local += name;
  local += *deflated;

  std::string& central = state_->directory;
  put32(central, centralHeaderSignature);
  put16(central, madeBy);
  putEntryFields(central, flags, crc, deflated->size(), content.size(), name.size());
  put16(central, 0);  // comment
  put16(central, 0);  // disk
  put16(central, 0);  // internal attributes
  put32(central, fileAttributes);
  put32(central, static_cast<uint32_t>(offset));
  central += name;
  // Counted only after both headers are written.
  ++state_->count;
  return {};
}

Result<std::string> ZipBuilder::finish() {
  if (!state_->open) return fail("archive not open");
  state_->open = false;
  // No entries gives a lone 22-byte end record.
  if (state_->count == 0) return emptyArchive();
  if (state_->entries.size() + state_->directory.size() >= fieldLimit)
    return fail("archive too large without Zip64");
  std::string bytes = std::move(state_->entries);
  // The directory starts right after the last entry's data: with 100 bytes of entries, its offset
  // is 100.
  auto directoryOffset = static_cast<uint32_t>(bytes.size());
  bytes += state_->directory;
  put32(bytes, endRecordSignature);
  put16(bytes, 0);  // this disk
  put16(bytes, 0);  // the directory's disk
  // The count of entries on this disk, then the total count, which are the same here.
  put16(bytes, state_->count);
  put16(bytes, state_->count);
  put32(bytes, static_cast<uint32_t>(state_->directory.size()));
  put32(bytes, directoryOffset);
  put16(bytes, 0);  // comment
  return bytes;
}

// The archive is read from the file as needed: only the central directory is kept.
struct ZipReader::State {
  // The central header's fields as read, widened to 64 bits; localOffset is where the entry's
  // local header starts.
  struct Entry {
    std::string name;
    uint16_t madeBy, flags, method;
    uint32_t crc, attributes;
    uint64_t compressed, size, localOffset;
  };

  // The bytes at `offset`, or nothing when the file is shorter.
  std::optional<std::string> readAt(uint64_t offset, size_t length) {
    // Written as length > fileSize - offset so that offset + length cannot wrap around; reading 10
    // bytes at offset 95 of a 100-byte file gives nothing.
    if (offset > fileSize || length > fileSize - offset) return std::nullopt;
    std::string bytes(length, '\0');
    // Clears an end-of-file or failure state left by an earlier read, which would otherwise make
    // the seek and read fail.
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(length));
    if (!file) return std::nullopt;
    return bytes;
  }

  Result<void> readDirectory();
  Result<std::string> readData(const Entry& entry, uint64_t offset, uint64_t limit);

  std::ifstream file;
  uint64_t fileSize = 0;
  std::vector<Entry> entries;
};

Result<void> ZipReader::State::readDirectory() {
  // The end record closes the file, followed only by its comment of up to 65535 bytes.
  size_t tailLength = static_cast<size_t>(std::min<uint64_t>(fileSize, endRecordSize + 0xffff));
  auto tail = readAt(fileSize - tailLength, tailLength);
  if (!tail || tail->size() < endRecordSize) return fail("Not a zip archive");
  size_t end = tail->size() - endRecordSize;
  // The scan moves backward from the last possible position and accepts a signature only when the
  // comment length at +20 reaches exactly to the end. This skips signature bytes inside a comment:
  // with a 5-byte comment, the record sits 27 bytes before the end.
  while (get32(*tail, end) != endRecordSignature ||
         end + endRecordSize + get16(*tail, end + 20) != tail->size()) {
    if (end == 0) return fail("Not a zip archive");
    --end;
  }
  // The disk numbers at +4 and +6 must both be 0.
  if (get16(*tail, end + 4) != 0 || get16(*tail, end + 6) != 0)
    return fail("Multi-disk zip archives not supported");
  uint16_t count = get16(*tail, end + 10);
  uint32_t directorySize = get32(*tail, end + 12), directoryOffset = get32(*tail, end + 16);
  uint64_t endOffset = fileSize - tailLength + end;
  // The sum is taken in 64 bits so it cannot wrap. The directory must end no later than the end
  // record begins.
  if (uint64_t{directoryOffset} + directorySize > endOffset)
    return fail("Zip archive inconsistent");
  auto directory = readAt(directoryOffset, directorySize);
  if (!directory) return fail("Read error");

  size_t at = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + centralHeaderSize > directory->size() ||
        get32(*directory, at) != centralHeaderSignature)
      return fail("Zip archive inconsistent");
    const std::string& d = *directory;
    size_t nameLength = get16(d, at + 28);
    // The next header follows this one's name, extra field and comment, whose lengths sit at +28,
    // +30 and +32. The bounds check above makes reading them possible.
    size_t next = at + centralHeaderSize + nameLength + get16(d, at + 30) + get16(d, at + 32);
    if (next > d.size()) return fail("Zip archive inconsistent");
    entries.push_back({d.substr(at + centralHeaderSize, nameLength), get16(d, at + 4),
                       get16(d, at + 8), get16(d, at + 10), get32(d, at + 16), get32(d, at + 38),
                       get32(d, at + 20), get32(d, at + 24), get32(d, at + 42)});
    at = next;
  }
  return {};
}

// The entry's bytes, stored or inflated, read in chunks and never more than the limit: the
// recorded size can lie.
Result<std::string> ZipReader::State::readData(const Entry& entry, uint64_t offset,
                                               uint64_t limit) {
  bool deflated = entry.method == deflateMethod;
  z_stream stream{};
  // Stored entries need no stream. The End guard calls inflateEnd on every return only when the
  // stream was initialised.
  if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) return fail("Zlib error");
  struct End {
    z_stream* stream;
    ~End() {
      if (stream) inflateEnd(stream);
    }
  } end{deflated ? &stream : nullptr};

  std::string content;
  int status = Z_OK;
  // Stops once all compressed bytes are read, or earlier when the stream ends.
  for (uint64_t done = 0; done < entry.compressed && status != Z_STREAM_END;) {
    auto chunk = readAt(
        offset + done, static_cast<size_t>(std::min<uint64_t>(chunkSize, entry.compressed - done)));
    if (!chunk) return fail("Read error");
    done += chunk->size();
    if (!deflated) {
      content += *chunk;
    } else {
      stream.next_in = reinterpret_cast<Bytef*>(chunk->data());
      stream.avail_in = static_cast<uInt>(chunk->size());
      do {
        char out[chunkSize];
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = sizeof out;
        status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR here means inflate can make no progress without more input, so the next
        // chunk is read.
        if (status == Z_BUF_ERROR) break;  // wants the next chunk
        if (status != Z_OK && status != Z_STREAM_END)
          return fail(fmt::format("Zlib error: {}", zError(status)));
        content.append(out, sizeof out - stream.avail_out);
      } while (status != Z_STREAM_END && content.size() <= limit &&
               (stream.avail_in > 0 || stream.avail_out == 0));
    }
    if (content.size() > limit) return std::unexpected(sizeLimitError(content.size(), limit));
  }
  // A Deflate stream must reach its end within the recorded compressed bytes.
  if (deflated && status != Z_STREAM_END) return fail("Zip archive inconsistent");
  return content;
}

ZipReader::ZipReader() : state_(std::make_unique<State>()) {}
ZipReader::~ZipReader() = default;

Result<void> ZipReader::open(const std::filesystem::path& path) {
  std::error_code error;
  uint64_t size = std::filesystem::file_size(path, error);
  if (error) return fail(fmt::format("Can't open file: {}", error.message()));
  state_->file.open(path, std::ios::binary);
  if (!state_->file) return fail("Can't open file");
  state_->fileSize = size;
  auto read = state_->readDirectory();
  // A failed directory read leaves no entries, so the accessors see an empty archive rather than a
  // partial one.
  if (!read) state_->entries.clear();
  return read;
}

uint64_t ZipReader::entryCount() const {
  return state_->entries.size();
}

std::string ZipReader::entryName(uint64_t index) const {
  return index < state_->entries.size() ? state_->entries[index].name : "";
}

bool ZipReader::isSymbolicLink(uint64_t index) const {
  if (index >= state_->entries.size()) return false;
  const State::Entry& entry = state_->entries[index];
  // The high byte of "version made by" names the system that wrote the entry.
  return isUnixSymbolicLink(static_cast<uint8_t>(entry.madeBy >> 8), entry.attributes);
}

std::expected<std::string, ZipReader::ReadFailure> ZipReader::read(uint64_t index,
                                                                   uint64_t limit) const {
  // opening reports failures found before any data is read, with true. reading reports failures
  // during or after the data read, with false.
  auto opening = [](std::string text) {
    return std::unexpected(ReadFailure{true, Error(std::move(text))});
  };
  auto reading = [](Error error) { return std::unexpected(ReadFailure{false, std::move(error)}); };
  if (index >= state_->entries.size()) return opening("Invalid argument");
  const State::Entry& entry = state_->entries[index];
  if (entry.flags & encryptedFlag) return opening("Encryption not supported");
  if (entry.method != storedMethod && entry.method != deflateMethod)
    return opening("Compression method not supported");
  // The recorded size is checked first for an early refusal; readData enforces the limit again on
  // the real output.
  if (entry.size > limit)
    return std::unexpected(ReadFailure{true, sizeLimitError(entry.size, limit)});
  auto header = state_->readAt(entry.localOffset, localHeaderSize);
  if (!header || get32(*header, 0) != localHeaderSignature)
    return opening("Zip archive inconsistent");
  // The local header's own name and extra lengths, at 26 and 28, decide where the data starts;
  // they need not equal the central header's.
  uint64_t dataOffset =
      entry.localOffset + localHeaderSize + get16(*header, 26) + get16(*header, 28);

  auto content = state_->readData(entry, dataOffset, limit);
  if (!content) return reading(content.error());
  // The inflated size and the CRC must both match the central directory's values.
  if (content->size() != entry.size) return reading(Error("Zip archive inconsistent"));
  if (crcOf(*content) != entry.crc) return reading(Error("CRC error"));
  return std::move(*content);
}

}  // namespace vh
