/*
 * Builds and checks i3 IPC framing. Each 32-bit field is copied in raw, so it stays in host byte
 * order. encodeMessage writes the magic, the length, the type and then the payload. decodeHeader
 * checks the magic and reads the two numbers back, refusing a length above payloadLimit.
 */
#include "os/linux/sway/ipc_message.h"

#include <cstring>

#include <fmt/format.h>

namespace vh::os::sway {
namespace {

constexpr std::string_view magic = "i3-ipc";

void appendNumber(std::string& out, uint32_t value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

// The caller must keep at + 4 within bytes; decodeHeader only calls this after it has checked for
// 14 bytes.
uint32_t readNumber(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace

std::string encodeMessage(MessageType type, std::string_view payload) {
  std::string out;
  out.reserve(headerSize + payload.size());
  out.append(magic);
  appendNumber(out, static_cast<uint32_t>(payload.size()));
  appendNumber(out, static_cast<uint32_t>(type));
  out.append(payload);
  return out;
}

Result<MessageHeader> decodeHeader(std::string_view bytes) {
  if (bytes.size() < headerSize || bytes.substr(0, magic.size()) != magic)
    return std::unexpected(
        Error("sway: the IPC socket answered something that is not an i3 IPC message"));
  // The length sits at offset 6, just after the six magic bytes, and the type at offset 10.
  MessageHeader header{readNumber(bytes, 10), readNumber(bytes, 6)};
  if (header.length > payloadLimit)
    return std::unexpected(Error(
        fmt::format("sway: the IPC socket announced a reply of {} bytes, more than any real one",
                    header.length)));
  return header;
}

}  // namespace vh::os::sway
