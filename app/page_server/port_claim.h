#pragma once
// How the listening socket claims its port, which differs by platform: on Linux a port in
// TIME_WAIT may be taken again at once (no other listener can share it anyway); on Windows the
// port is claimed exclusively, since there a plain SO_REUSEADDR would let another program
// take over a port we listen on.

#include <boost/asio/ip/tcp.hpp>

namespace vh::page_server {

// Before bind. Gives false when the option could not be set.
bool claimPortAlone(boost::asio::ip::tcp::acceptor& acceptor);

}  // namespace vh::page_server
