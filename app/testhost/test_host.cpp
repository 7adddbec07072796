/*
 * Assembles the test host. An App runs on the given platform, and a ScriptedFramework sends its
 * events to the page server's event stream; its quit saves state through beforeClose and then ends
 * the process. The page server gets window routes and the dialog-scripting route. After a
 * successful bind, runTestHost prints the address, starts the App on a second thread and serves.
 * When the server stops, it shuts the App down and joins that thread.
 */
#include "app/testhost/test_host.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/core/app.h"
#include "app/page_server/page_server.h"
#include "app/testhost/scripted_framework.h"

namespace vh::testhost {
namespace {

// After the page asked to quit: the geometry is saved and the process ends, as the program does.
void endSoon() {
  std::thread([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fflush(stderr);
    // _Exit runs no destructors or exit handlers and gives no guarantee of flushing streams, hence
    // the manual flush of stderr first.
    std::_Exit(0);
  }).detach();
}

page_server::Reply scriptDialogs(ScriptedFramework& framework, const std::string& body) {
  auto answers = json::parseFirst(body);
  if (!answers || !answers->is_object()) {
    return page_server::errorReply(400, R"(the body must be {"save": "...", "open": "..."})");
  }
  // A missing key counts as empty, which means that dialog will be cancelled.
  framework.setDialogAnswers(answers->value("save", ""), answers->value("open", ""));
  return page_server::resultReply(nullptr);
}

}  // namespace

int runTestHost(os::Platform platform) {
  App app(platform);
  page_server::EventStream events;
  ScriptedFramework framework(
      [&](const std::string& name, const json::Value& data) { events.publish(name, data); },
      [&] {
        app.beforeClose();
        endSoon();
      });
  OperationTable operations = app.operations();
  page_server::Routes routes;
  routes.window = [&](page_server::WindowAction action) {
    if (action == page_server::WindowAction::minimise) framework.minimiseWindow();
    if (action == page_server::WindowAction::quit) framework.quit();
  };
  routes.posts["/test/dialogs"] = [&](const std::string& body) {
    return scriptDialogs(framework, body);
  };
  page_server::PageServer server(operations, events, page_server::randomToken(), std::move(routes));
  if (server.bind() < 0) {
    std::fprintf(stderr, "Error: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("vornhall-testhost listening on %s\n", server.address().c_str());
  std::fflush(stdout);
  std::thread starting([&] { app.startup(framework, nullptr); });
  server.run();
  // The server stopped: start-up is waited for (or stopped) before the App goes.
  app.shutdown();
  starting.join();
  return 0;
}

}  // namespace vh::testhost
