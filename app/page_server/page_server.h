#pragma once
// The page server: the embedded page and the host's operations over HTTP on 127.0.0.1, for a
// browser (the Windows program's page window) or a test driving the host.
//
// Routes (every one needs the token; every answer carries Cache-Control: no-store):
//   GET  /, /index.html     the page with the bridge shim (sets the token cookie)
//   GET  /<file>            a file of the embedded page
//   POST /call/<Operation>  body: a JSON array of arguments; 200 {"result"}, 400, 404 or 500
//                           {"error"}
//   GET  /events            Server-Sent Events: "data: {"event", "data"}" per event published
//                           on the EventStream; ": idle" comments keep a quiet stream alive
//   POST /window/minimise, /window/quit   handed to Routes::window, when given
//   POST <path>             handed to Routes::posts[path], when given (test-only routes)
// The token is accepted as the X-Vornhall-Token header, ?token= or the vornhall_token cookie.
// A request whose Host header is not exactly 127.0.0.1:<port> is refused with 403 (DNS
// rebinding), a request without the token with 401 (Access may open the page's files and leave
// the cookie out). A connection the platform's peer rule refuses, or one past the cap of open
// connections, is closed unanswered.
//
// How a program uses it:
//   vh::page_server::EventStream events;            // publish on it from the Framework
//   vh::page_server::PageServer server(app.operations(), events, vh::page_server::randomToken(),
//       {.window = [&](vh::page_server::WindowAction a) { ... }});
//   int port = server.bind();                       // 0: any free port; -1 on failure
//   std::thread serving([&] { server.run(); });     // or run() on the main thread
//   ... open server.address() in the browser ...
//   server.stop(); serving.join();                  // stop() may be called from any thread
//
// Threads: run() serves the connections on the calling thread; operations, window actions and
// extra routes run on a pool of call threads, so a slow operation never holds up the page's
// files or the event stream. bind() and run() are called once, from one thread; stop() from any
// thread, also before run().

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/core/bound_operations.h"
#include "app/page_server/event_stream.h"
#include "base/json.h"

namespace vh::page_server {

// What a route answers: a status and a JSON body ({"result": ...} or {"error": "..."}).
struct Reply {
  int status = 200;
  json::Value body;
};
Reply resultReply(const json::Value& result);
Reply errorReply(int status, const std::string& message);

enum class WindowAction { minimise, quit };

struct Routes {
  // The page's window buttons; without it, /window/... is not found.
  std::function<void(WindowAction)> window;
  // Extra POST routes by exact path, given the request body.
  std::map<std::string, std::function<Reply(const std::string& body)>> posts;
};

// What one client may cost the server. The defaults suit the page; tests shorten the times.
struct Limits {
  // A saved workspace carries its icons as data URIs.
  size_t maxBodyBytes = 16 * 1024 * 1024;
  size_t maxHeaderBytes = 16 * 1024;
  // For a whole request once its first bytes came, and for a client to take an answer: a slow
  // or stalled client cannot hold a connection forever. A kept-alive connection may wait
  // longer for its next request (it holds no thread while it waits).
  std::chrono::milliseconds requestTimeout{30'000};
  std::chrono::milliseconds idleTimeout{300'000};
  std::chrono::milliseconds writeTimeout{30'000};
  // A quiet event stream sends a comment this often: it keeps the stream alive through anything
  // that closes idle connections, and a write to a client that left ends the stream.
  std::chrono::milliseconds idleCommentEvery{5'000};
  // Connections open at once; one more is closed as soon as it is accepted. The page keeps a
  // handful (the event stream, a few calls); the cap keeps a flood from exhausting the process.
  size_t maxConnections = 64;
};

// Who may use the server besides holding the token.
struct Access {
  // The token as a cookie set with the page, so the page's files load with it. Only a browser
  // profile of the program's own may get it: cookies ignore ports, so a user's everyday browser
  // would hand it to any other server on 127.0.0.1.
  bool sessionCookie = true;
  // The page's files other than the page itself (which carries the token in its bridge) are
  // served without the token: they hold no secret, and a browser without the cookie (the manual
  // in the default browser) loads them.
  bool openFiles = false;
  // Whether a connection from 127.0.0.1:<clientPort> to our <serverPort> may be served; without
  // it, the platform's rule (on Windows: the client's process runs as the same user, since
  // every user of a shared machine reaches 127.0.0.1).
  std::function<bool(uint16_t clientPort, uint16_t serverPort)> peerAllowed = {};
};

class PageServer {
 public:
  PageServer(const OperationTable& operations, EventStream& events, std::string token,
             Routes routes = {}, Limits limits = {}, Access access = {});
  // Stops and waits for calls still running.
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port); gives the port, or -1 when it cannot be had.
  int bind(int port = 0);
  // "http://127.0.0.1:<port>/?token=<token>", the address that opens the page.
  std::string address() const;
  // Serves until stop().
  void run();
  // Closes the listening socket and every connection; run() returns. Any thread.
  void stop();

 private:
  std::unique_ptr<struct ServerState> state_;
};

// 32 hexadecimal digits from the system's random source.
std::string randomToken();

}  // namespace vh::page_server
