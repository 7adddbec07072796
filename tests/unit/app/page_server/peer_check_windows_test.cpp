// The Windows peer rule against real loopback connections: the system's connection table names
// the client's process, whose user is compared with ours.
#include "app/page_server/peer_check.h"

#include <gtest/gtest.h>
#include <boost/asio.hpp>

namespace vh::page_server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

TEST(PeerCheck, AConnectionOfOurOwnUserIsAdmittedAndAConnectionNotListedIsNot) {
  asio::io_context io;
  tcp::acceptor listener(io, {asio::ip::make_address_v4("127.0.0.1"), 0});
  tcp::socket client(io);
  client.connect(listener.local_endpoint());
  tcp::socket served = listener.accept();
  uint16_t clientPort = client.local_endpoint().port();
  uint16_t serverPort = listener.local_endpoint().port();
  // Under Wine the table lists the connection without its owner and the rule admits it; on
  // Windows the owner is this process.
  EXPECT_TRUE(peerRunsAsOurUser(clientPort, serverPort));
  EXPECT_FALSE(peerRunsAsOurUser(clientPort, static_cast<uint16_t>(serverPort + 1)));
}

}  // namespace
}  // namespace vh::page_server
