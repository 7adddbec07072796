/*
 * Checks the framing of sway's i3-style IPC messages, and a connection's request against a fake
 * server in a temporary folder. A message is the i3-ipc magic, then the payload length and the
 * type, then the payload. decodeHeader refuses bytes that do not fit that shape or that claim too
 * much. Each connection test drives request with one answer function. The call must return the
 * reply of the matching type, or fail within its limit and leave the connection closed.
 */
#include "os/linux/sway/ipc_connection.h"

#include <gtest/gtest.h>

#include "tests/unit/os/linux/sway/fake_sway_server.h"

namespace vh::os::sway {
namespace {

using namespace std::chrono_literals;
using testing::FakeSwayServer;

TEST(IpcMessage, AMessageIsTheMagicTheLengthTheTypeAndThePayload) {
  std::string message = encodeMessage(MessageType::getTree, "[]");
  // The two payload bytes follow a fixed-size header, so the whole message is headerSize + 2 bytes
  // long.
  ASSERT_EQ(message.size(), headerSize + 2);
  EXPECT_EQ(message.substr(0, 6), "i3-ipc");
  auto header = decodeHeader(message);
  ASSERT_TRUE(header);
  // getTree travels as type 4, and the length field holds 2 for "[]".
  EXPECT_EQ(header->type, 4u);
  EXPECT_EQ(header->length, 2u);
  EXPECT_EQ(message.substr(headerSize), "[]");
}

TEST(IpcMessage, AHeaderThatIsNotSwaysOrClaimsAHugePayloadIsRefused) {
  std::string huge = encodeMessage(MessageType::getTree, "");
  uint32_t length = payloadLimit + 1;
  // The length field starts right after the six magic bytes. Overwriting it with payloadLimit + 1
  // leaves a header that is sound except for its oversized claim.
  std::memcpy(huge.data() + 6, &length, sizeof length);
  // An HTTP status line lacks the magic, and the magic alone is shorter than a header; both are
  // refused like the oversized claim.
  for (const std::string& bytes :
       {std::string("HTTP/1.1 200 OK\r\n"), huge, std::string("i3-ipc")}) {
    auto header = decodeHeader(bytes);
    ASSERT_FALSE(header);
    EXPECT_TRUE(header.error().message().starts_with("sway: ")) << header.error().message();
  }
}

TEST(IpcConnection, ARequestGetsTheReplyOfItsTypeAndPassesOverEvents) {
  // The answer wraps the request's payload in a JSON array. The returned reply therefore shows it
  // belongs to this request and not to the event sent ahead of it.
  FakeSwayServer server(
      [](MessageType type, const std::string& payload) -> std::optional<std::string> {
        // An event first, as sway may send one on a subscribed connection, then the reply.
        return encodeMessage(static_cast<MessageType>(windowEvent), "{}") +
               FakeSwayServer::reply(type, "[\"" + payload + "\"]");
      });
  auto connection = IpcConnection::open(server.path());
  ASSERT_TRUE(connection);
  auto reply = connection->request(MessageType::runCommand, "nop", 2s);
  ASSERT_TRUE(reply) << reply.error().message();
  EXPECT_EQ(*reply, "[\"nop\"]");
}

// A compositor that stops answering, answers nonsense or goes away costs one bounded call, and
// the error names sway.
TEST(IpcConnection, FaultsFailTheCallPromptlyWithAnErrorNamingSway) {
  struct Case {
    const char* name;
    FakeSwayServer::Answer answer;
    const char* says;
  };
  // Each case pairs a server behaviour with a piece of text the error must contain.
  const std::vector<Case> cases = {
      {"silent", [](MessageType, const std::string&) { return std::nullopt; },
       "sway: no answer within the limit"},
      {"nonsense",
       [](MessageType, const std::string&) {
         return std::optional<std::string>("<html>garbage</html> and more");
       },
       "not an i3 IPC message"},
      {"half a reply",
       [](MessageType type, const std::string&) {
         // Twenty bytes is a whole header and part of the payload it announces. The rest never
         // comes, so the call ends at its limit.
         return std::optional<std::string>(
             FakeSwayServer::reply(type, "[{\"success\":true}]").substr(0, 20));
       },
       "sway: no answer within the limit"},
      {"wrong reply type",
       [](MessageType, const std::string&) {
         // This is getOutputs (type 3) answering runCommand (type 0). Unlike an event, a reply of
         // the wrong type ends the call with an error.
         return std::optional<std::string>(FakeSwayServer::reply(MessageType::getOutputs, "[]"));
       },
       "answered message type 0 with type 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSwayServer server(c.answer);
    auto connection = IpcConnection::open(server.path());
    ASSERT_TRUE(connection);
    auto start = std::chrono::steady_clock::now();
    // A 300 ms limit against a 2 s ceiling leaves a slow machine room, while still catching a call
    // that waits without bound.
    auto reply = connection->request(MessageType::runCommand, "nop", 300ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    ASSERT_FALSE(reply);
    EXPECT_NE(reply.error().message().find("sway"), std::string::npos);
    EXPECT_NE(reply.error().message().find(c.says), std::string::npos) << reply.error().message();
    // A failed connection stays closed rather than reading the rest of a broken stream.
    EXPECT_FALSE(connection->isOpen());
  }
  // A socket path that does not exist fails at open, before any request is made.
  auto gone = IpcConnection::open("/nonexistent/sway-ipc.sock");
  ASSERT_FALSE(gone);
  EXPECT_NE(gone.error().message().find("sway: cannot reach the IPC socket"), std::string::npos);
}

}  // namespace
}  // namespace vh::os::sway
