// vornhall-testhost: the App and its operations behind a loopback HTTP server, for end-to-end
// tests and benchmarks. Prints exactly one line on standard output, then serves until killed
// or until the page quits.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/core/app.h"
#include "app/testhost/event_stream.h"
#include "app/testhost/scripted_framework.h"
#include "app/testhost/test_server.h"
#include "base/log.h"
#include "os/linux/linux_platform.h"

namespace {

// After the page asked to quit: the geometry is saved and the process ends, as the program does.
void endSoon() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fflush(stderr);
    std::_Exit(0);
  }).detach();
}

}  // namespace

int main() {
  vh::os::LinuxPlatform platform;
  vh::App app(platform.platform());
  vh::testhost::EventStream events;
  vh::testhost::ScriptedFramework framework(
      [&](const std::string& name, const vh::json::Value& data) { events.publish(name, data); },
      [&] {
        app.beforeClose();
        endSoon();
      });
  vh::OperationTable operations = app.operations();
  std::string token = vh::testhost::randomToken();
  vh::testhost::TestServer server(operations, framework, events, token);
  int port = server.bind();
  if (port < 0) {
    std::fprintf(stderr, "Error: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("vornhall-testhost listening on http://127.0.0.1:%d/?token=%s\n", port,
              token.c_str());
  std::fflush(stdout);
  std::thread([&] { app.startup(framework, nullptr); }).detach();
  server.listen();
  return 0;
}
