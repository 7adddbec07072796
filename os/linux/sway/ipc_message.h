#pragma once
// The i3 IPC's binary message framing, as sway speaks it on its socket: the magic "i3-ipc", the
// payload's length and the message type as 32-bit integers in the machine's byte order, then the
// payload (JSON in every reply).

#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace vh::os::sway {

// The message types this program sends, by their numbers in the protocol.
enum class MessageType : uint32_t {
  runCommand = 0,
  getWorkspaces = 1,
  subscribe = 2,
  getOutputs = 3,
  getTree = 4,
  getVersion = 7,
  getConfig = 9,
};

// Event replies carry this bit in their type; the rest is the event's number.
constexpr uint32_t eventBit = 0x80000000u;
constexpr uint32_t windowEvent = eventBit | 3;
constexpr uint32_t bindingEvent = eventBit | 5;

constexpr size_t headerSize = 14;
// A larger payload than any tree or reply of a real session: a reply that claims more is
// nonsense, refused before anything is allocated for it.
constexpr uint32_t payloadLimit = 64u << 20;

struct MessageHeader {
  uint32_t type = 0;
  uint32_t length = 0;
};

// One whole message, header and payload.
std::string encodeMessage(MessageType type, std::string_view payload);

// The header at the start of `bytes` (at least headerSize of them); an error when the magic is
// wrong or the payload would be larger than payloadLimit.
Result<MessageHeader> decodeHeader(std::string_view bytes);

}  // namespace vh::os::sway
