#pragma once
// The test host's HTTP server on 127.0.0.1: the bound operations, the event stream, the page
// with its shim, and the test-only dialog route. Every request carries the random token.

#include <memory>
#include <string>

#include "app/core/bound_operations.h"
#include "app/testhost/event_stream.h"
#include "app/testhost/scripted_framework.h"

namespace httplib {
class Server;
}

namespace vh::testhost {

class TestServer {
 public:
  TestServer(const OperationTable& operations, ScriptedFramework& framework, EventStream& events,
             std::string token);
  ~TestServer();

  // Binds a free port on 127.0.0.1; gives it, or -1 when no port could be had.
  int bind();
  // Serves until the process ends.
  void listen();

 private:
  void routes();

  const OperationTable& operations_;
  ScriptedFramework& framework_;
  EventStream& events_;
  std::string token_;
  // "127.0.0.1:<port>" once bound: the only Host a request may name.
  std::string host_;
  std::unique_ptr<httplib::Server> server_;
};

// 32 hexadecimal digits from the system's random source.
std::string randomToken();

}  // namespace vh::testhost
