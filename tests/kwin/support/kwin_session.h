#pragma once
// What every test on the layer's KWin shares: the private session bus it runs on, and a wait.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace vh::kwintest {

inline std::string sessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address ? address : "";
}

template <class Check>
bool waitUntil(Check check, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (check()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return check();
}

}  // namespace vh::kwintest
