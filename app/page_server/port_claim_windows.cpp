/*
 * Claims the port exclusively through SO_EXCLUSIVEADDRUSE and reports failure as false instead of
 * throwing.
 */
#include "app/page_server/port_claim.h"

#include <winsock2.h>

namespace vh::page_server {

// Asio has no name for this Winsock option, so a boolean option type is built from its constants.
bool claimPortAlone(boost::asio::ip::tcp::acceptor& acceptor) {
  using ExclusiveAddressUse =
      boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>;
  boost::system::error_code error;
  acceptor.set_option(ExclusiveAddressUse(true), error);
  return !error;
}

}  // namespace vh::page_server
