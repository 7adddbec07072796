#pragma once
// Whether a loopback client may use the page server, which differs by platform: on Windows the
// client's process must run as the same user as the program, since every user signed in to a
// shared machine reaches 127.0.0.1 (the token keeps strangers out too, but a process of another
// user should not even get to try it). On Linux only the test host serves over loopback, and it
// admits every client.

#include <cstdint>

namespace vh::page_server {

// The connection from 127.0.0.1:<clientPort> to our 127.0.0.1:<serverPort>.
bool peerRunsAsOurUser(uint16_t clientPort, uint16_t serverPort);

}  // namespace vh::page_server
