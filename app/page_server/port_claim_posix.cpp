/*
 * Sets SO_REUSEADDR on the acceptor and reports failure as false instead of throwing.
 */
#include "app/page_server/port_claim.h"

namespace vh::page_server {

bool claimPortAlone(boost::asio::ip::tcp::acceptor& acceptor) {
  boost::system::error_code error;
  acceptor.set_option(boost::asio::socket_base::reuse_address(true), error);
  return !error;
}

}  // namespace vh::page_server
