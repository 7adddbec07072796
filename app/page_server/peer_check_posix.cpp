/*
 * Admits every loopback client, whatever its ports.
 */
#include "app/page_server/peer_check.h"

namespace vh::page_server {

bool peerRunsAsOurUser(uint16_t, uint16_t) {
  return true;
}

}  // namespace vh::page_server
