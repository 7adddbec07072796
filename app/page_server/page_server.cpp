/*
 * Serves the embedded page and the operation table over HTTP on loopback with Boost.Beast.
 * PageServer owns a ServerState holding the acceptor, a single-threaded io_context and a pool of
 * call threads. accept admits each socket by connection count and peer rule, then hands it to a
 * Connection that reads one request at a time, checks Host and token, routes it and writes the
 * answer before reading the next. Operation calls, window actions and extra POST routes run on the
 * pool and post their reply back to the io_context. /events turns a connection into a chunked
 * stream fed by an EventStream subscription.
 */
#include "app/page_server/page_server.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <string_view>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "app/page/operation_call.h"
#include "app/page/page_assets.h"
#include "app/page_server/page_shim.h"
#include "app/page_server/peer_check.h"
#include "app/page_server/port_claim.h"
#include "app/page_server/request_parts.h"

namespace vh::page_server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Threads that run operations: enough for the page's calls while an activation runs.
constexpr int callThreads = 16;
// Cookie name read by hasToken and set with the page in sendAsset.
constexpr std::string_view tokenName = "vornhall_token";
constexpr std::string_view jsonType = "application/json";

std::string_view view(beast::string_view text) {
  return {text.data(), text.size()};
}

beast::string_view beastView(std::string_view text) {
  return {text.data(), text.size()};
}

// Names in the table's iteration order; the page shim turns each into an App method.
std::vector<std::string> operationNames(const OperationTable& operations) {
  std::vector<std::string> names;
  for (const auto& [name, handler] : operations) names.push_back(name);
  return names;
}

// An empty body means no arguments; otherwise only a JSON array is accepted, so a body of {}
// answers 400. The body is checked before the name, so a bad body sent to an unknown operation
// answers 400 rather than 404. A failing call turns its error message into a 500.
Reply callReply(const OperationTable& operations, const std::string& name,
                const std::string& body) {
  json::Value arguments = json::Value::array();
  if (!body.empty()) {
    auto parsed = json::parseFirst(body);
    if (!parsed || !parsed->is_array()) {
      return errorReply(400, "the body must be a JSON array of arguments");
    }
    arguments = std::move(*parsed);
  }
  if (!operations.contains(name)) return errorReply(404, "unknown operation " + name);
  auto result = page::callOperation(operations, name, arguments);
  if (!result) return errorReply(500, result.error().message());
  return resultReply(*result);
}

// Only ASCII letters, digits and underscore are allowed; an empty name, a slash or a percent
// escape after /call/ falls through to the later routes.
bool isOperationName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

Reply resultReply(const json::Value& result) {
  json::Value body = json::Value::object();
  body["result"] = result;
  return {200, std::move(body)};
}

Reply errorReply(int status, const std::string& message) {
  json::Value body = json::Value::object();
  body["error"] = message;
  return {status, std::move(body)};
}

// Everything the connections share. The operations and events are borrowed references and must
// outlive the server.
struct ServerState {
  ServerState(const OperationTable& operations, EventStream& events, std::string token,
              Routes routes, Limits limits, Access access)
      : operations(operations),
        events(events),
        token(std::move(token)),
        routes(std::move(routes)),
        limits(limits),
        access(std::move(access)) {
    // An Access without a peer rule takes the platform's rule, so admits can always call
    // peerAllowed.
    if (!this->access.peerAllowed) this->access.peerAllowed = peerRunsAsOurUser;
  }

  const OperationTable& operations;
  EventStream& events;
  std::string token;
  Routes routes;
  Limits limits;
  Access access;
  // Connections alive now; a connection may end on a call thread.
  std::atomic<size_t> open{0};
  std::vector<std::string> names = operationNames(operations);
  // "127.0.0.1:<port>" once bound: the only Host a request may name.
  std::string host;
  // Stays -1 until bind succeeds; admits hands it to the peer rule as the server port.
  int port = -1;
  // A concurrency hint of one, matching run() serving every connection on a single thread.
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  // Declared last, so it is joined before the rest goes.
  asio::thread_pool calls{callThreads};

  void accept();
  bool admits(const tcp::socket& socket) const;
};

namespace {

// One connection: requests in turn, each answered before the next is read; or, once it asked
// for /events, the event stream until the client leaves.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Counts itself in open at once so admits sees it; the destructor undoes this even when the last
  // reference drops on a call thread.
  Connection(tcp::socket socket, ServerState& state)
      : stream_(std::move(socket)), state_(state), idle_(stream_.get_executor()) {
    ++state_.open;
  }

  // Unsubscribing here means publish no longer queues for, or wakes, a stream whose connection is
  // gone.
  ~Connection() {
    if (subscriber_) state_.events.unsubscribe(subscriber_);
    --state_.open;
  }

  // Entered after accept and after each kept-alive answer; the idle timeout covers only the wait
  // for a request's first bytes.
  void readRequest() {
    // Bytes of a pipelined request may be here already; otherwise wait for the first ones.
    if (buffer_.size() > 0) return readWholeRequest();
    stream_.expires_after(state_.limits.idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code error, size_t received) {
                              if (error) return;  // the client left, or stayed silent too long
                              self->buffer_.commit(received);
                              self->readWholeRequest();
                            });
  }

 private:
  // A fresh parser per request resets its state and limits, while buffer_ is kept because it may
  // already hold the next request's bytes. The request timeout then covers the whole header and
  // body.
  void readWholeRequest() {
    parser_.emplace();
    parser_->header_limit(state_.limits.maxHeaderBytes);
    parser_->body_limit(state_.limits.maxBodyBytes);
    stream_.expires_after(state_.limits.requestTimeout);
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code error, size_t) { self->onRequest(error); });
  }

  void onRequest(beast::error_code error) {
    // Size-limit errors still get an answer; sendReply then turns keep-alive off because the
    // parser never finished.
    if (error == http::error::body_limit) return sendReply(errorReply(413, "request too large"));
    if (error == http::error::header_limit) {
      return sendReply(errorReply(431, "request header too large"));
    }
    if (error == http::error::end_of_stream) {
      stream_.socket().shutdown(tcp::socket::shutdown_send, error);
      return;
    }
    // A timeout, a client that left or a request that is not HTTP: the connection ends.
    if (error) return;
    // keep_alive follows the request's HTTP version and its Connection header.
    request_ = parser_->release();
    keepAlive_ = request_.keep_alive();
    route();
  }

  void route() {
    Target target = splitTarget(view(request_.target()));
    if (view(request_[http::field::host]) != state_.host) {
      return sendReply(errorReply(403, "requests must be addressed to " + state_.host));
    }
    std::string path(target.path);
    if (!hasToken(target.query) && !isOpenFile(path)) {
      return sendReply(errorReply(401, "missing or wrong token"));
    }
    if (request_.method() == http::verb::get) {
      if (path == "/events") return startEvents();
      return sendAsset(path);
    }
    if (request_.method() != http::verb::post) {
      return sendReply(errorReply(405, "only GET and POST are served"));
    }
    constexpr std::string_view callPrefix = "/call/";
    // E.g. /call/Save_2 runs Save_2, while /call/a/b fails the name check and moves on to the
    // window and posts routes.
    if (path.starts_with(callPrefix) && isOperationName(path.substr(callPrefix.size()))) {
      return onCallThread(
          [name = path.substr(callPrefix.size())](ServerState& state, const std::string& body) {
            return callReply(state.operations, name, body);
          });
    }
    if (state_.routes.window && (path == "/window/minimise" || path == "/window/quit")) {
      auto action = path == "/window/quit" ? WindowAction::quit : WindowAction::minimise;
      return onCallThread([action](ServerState& state, const std::string&) {
        state.routes.window(action);
        return resultReply(nullptr);
      });
    }
    if (auto extra = state_.routes.posts.find(path); extra != state_.routes.posts.end()) {
      // Holds a reference into routes.posts, which nothing here modifies after construction.
      return onCallThread([&handler = extra->second](ServerState&, const std::string& body) {
        return handler(body);
      });
    }
    sendReply(errorReply(404, "not found: " + path));
  }

  // Only a GET for a file other than the page itself and the event stream may skip the token, and
  // only when openFiles is set.
  bool isOpenFile(const std::string& path) const {
    return state_.access.openFiles && request_.method() == http::verb::get && path != "/" &&
           path != "/index.html" && path != "/events";
  }

  // The header, the token query value and the cookie are each compared through sameSecret; any one
  // match admits the request.
  bool hasToken(std::string_view query) const {
    for (const std::string& offered :
         {std::string(view(request_["X-Vornhall-Token"])), queryValue(query, "token"),
          cookieValue(view(request_[http::field::cookie]), tokenName)}) {
      if (sameSecret(offered, state_.token)) return true;
    }
    return false;
  }

  // Runs the handler on a call thread and answers with its reply on the connection's thread.
  template <typename Handler>
  void onCallThread(Handler handler) {
    // The captured shared_ptr keeps the connection alive while the handler runs. No read starts
    // until the reply is sent, so request_ is not replaced while the handler reads its body. The
    // reply is posted back, so the write runs on the io_context's thread.
    asio::post(state_.calls, [self = shared_from_this(), handler = std::move(handler)] {
      Reply reply = handler(self->state_, self->request_.body());
      asio::post(self->stream_.get_executor(),
                 [self, reply = std::move(reply)] { self->sendReply(reply); });
    });
  }

  // Every answer, errors included, carries no-store and nosniff and echoes the request's version
  // and keep-alive choice.
  Response response(http::status status, std::string_view type, std::string body) const {
    Response answer{status, request_.version()};
    answer.set(http::field::content_type, beastView(type));
    answer.set(http::field::cache_control, "no-store");
    answer.set("X-Content-Type-Options", "nosniff");
    answer.keep_alive(keepAlive_);
    answer.body() = std::move(body);
    answer.prepare_payload();
    return answer;
  }

  // A parser stopped by a size limit is not done, so after the 413 or 431 the connection shuts
  // down instead of parsing the leftover body as a new request.
  void sendReply(const Reply& reply) {
    // A request that could not be read whole leaves unread bytes behind: the connection ends.
    if (!parser_ || !parser_->is_done()) keepAlive_ = false;
    send(response(static_cast<http::status>(reply.status), jsonType,
                  json::write(reply.body, false)));
  }

  // / serves index.html. Only index.html gets the shim with the operation names and token, plus
  // the cookie when sessionCookie is set; other files go out as stored, typed by pageAssetType.
  void sendAsset(const std::string& path) {
    std::string file = path == "/" ? "/index.html" : path;
    auto asset = page::findPageAsset(file);
    if (!asset) return sendReply(errorReply(404, "not found: " + path));
    if (file != "/index.html") {
      return send(response(http::status::ok, page::pageAssetType(file), std::string(*asset)));
    }
    Response page = response(http::status::ok, "text/html; charset=utf-8",
                             pageWithShim(*asset, state_.names, state_.token));
    if (state_.access.sessionCookie) {
      // HttpOnly hides it from the page's scripts, SameSite=Strict keeps other sites' requests
      // from carrying it, and Path=/ covers every route.
      page.set(http::field::set_cookie,
               std::string(tokenName) + "=" + state_.token + "; Path=/; HttpOnly; SameSite=Strict");
    }
    send(std::move(page));
  }

  // response_ is a member because async_write needs the message alive until it completes. On a
  // write error the handler returns, and the connection ends once the last reference drops.
  void send(Response answer) {
    response_ = std::move(answer);
    stream_.expires_after(state_.limits.writeTimeout);
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code error, size_t) {
                        if (error) return;
                        if (!self->keepAlive_) {
                          self->stream_.socket().shutdown(tcp::socket::shutdown_send, error);
                          return;
                        }
                        self->readRequest();
                      });
  }

  // The event stream: a chunked answer that never ends by itself.
  void startEvents() {
    // The wake callback holds only a weak pointer, so a subscription never keeps a finished
    // connection alive. It posts to the connection's executor because publish may run on any
    // thread, and cancelling idle_ wakes the wait in nextEvents.
    std::weak_ptr<Connection> weak = weak_from_this();
    auto executor = stream_.get_executor();
    subscriber_ = state_.events.subscribe([weak, executor] {
      asio::post(executor, [weak] {
        if (auto self = weak.lock()) self->idle_.cancel();
      });
    });
    // The head and its serializer are members because the asynchronous header write uses them
    // until it completes.
    eventsHead_.emplace(http::status::ok, request_.version());
    eventsHead_->set(http::field::content_type, "text/event-stream");
    eventsHead_->set(http::field::cache_control, "no-store");
    eventsHead_->chunked(true);
    headWriter_.emplace(*eventsHead_);
    stream_.expires_after(state_.limits.writeTimeout);
    http::async_write_header(stream_, *headWriter_,
                             [self = shared_from_this()](beast::error_code error, size_t) {
                               if (!error) self->writeEvents(": connected\n\n");
                             });
  }

  // pending_ keeps the text alive until its chunk is written; each write starts from the previous
  // one's completion, so only one is in flight.
  void writeEvents(std::string text) {
    pending_ = std::move(text);
    stream_.expires_after(state_.limits.writeTimeout);
    asio::async_write(stream_, http::make_chunk(asio::buffer(pending_)),
                      [self = shared_from_this()](beast::error_code error, size_t) {
                        if (!error) self->nextEvents();
                      });
  }

  void nextEvents() {
    // An overflowed subscriber gets nothing more: the connection ends rather than deliver a stream
    // with gaps.
    if (subscriber_->fellBehind()) return;  // the connection ends
    std::string text;
    for (auto& message : subscriber_->take()) text += message;
    if (!text.empty()) return writeEvents(std::move(text));
    // No write is in flight while waiting, so the write timeout is lifted; a departed client shows
    // up when the next idle comment fails to write.
    stream_.expires_never();
    idle_.expires_after(state_.limits.idleCommentEvery);
    idle_.async_wait([self = shared_from_this()](beast::error_code error) {
      // Woken early (the timer cancelled) when a message was queued.
      if (error == asio::error::operation_aborted) return self->nextEvents();
      std::string text;
      for (auto& message : self->subscriber_->take()) text += message;
      // With nothing queued when the timer runs out, a comment goes out instead; e.g. at the
      // default 5000 ms, a quiet stream writes ": idle" every five seconds.
      self->writeEvents(text.empty() ? ": idle\n\n" : std::move(text));
    });
  }

  beast::tcp_stream stream_;
  ServerState& state_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  Request request_;
  Response response_;
  bool keepAlive_ = false;
  // The event stream's parts.
  std::shared_ptr<EventStream::Subscriber> subscriber_;
  asio::steady_timer idle_;
  std::optional<http::response<http::empty_body>> eventsHead_;
  std::optional<http::response_serializer<http::empty_body>> headWriter_;
  std::string pending_;
};

}  // namespace

// Each completion re-arms accept, so one accept is pending at a time; after stop closes the
// acceptor, the aborted completion returns without re-arming.
void ServerState::accept() {
  acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
    if (!error && admits(socket)) {
      std::make_shared<Connection>(std::move(socket), *this)->readRequest();
    }
    accept();  // a socket not admitted closes as it goes
  });
}

bool ServerState::admits(const tcp::socket& socket) const {
  // open counts live Connection objects, so with the default cap of 64 the 65th socket is refused.
  if (open.load() >= limits.maxConnections) return false;
  beast::error_code error;
  auto client = socket.remote_endpoint(error);
  if (error) return false;
  return access.peerAllowed(client.port(), static_cast<uint16_t>(port));
}

PageServer::PageServer(const OperationTable& operations, EventStream& events, std::string token,
                       Routes routes, Limits limits, Access access)
    : state_(std::make_unique<ServerState>(operations, events, std::move(token), std::move(routes),
                                           limits, std::move(access))) {}

// stop only posts; join then waits for call threads still running before state_ and its io_context
// are destroyed.
PageServer::~PageServer() {
  stop();
  state_->calls.join();
}

// claimPortAlone runs on the opened socket before bind, and its refusal is reported as
// access_denied. Any failure closes the acceptor, so run accepts nothing. With port 0 the system
// picks one, which is read back from local_endpoint.
int PageServer::bind(int port) {
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port));
  beast::error_code error;
  auto& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error && !claimPortAlone(acceptor)) error = asio::error::access_denied;
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    acceptor.close(error);
    return -1;
  }
  state_->port = acceptor.local_endpoint().port();
  state_->host = "127.0.0.1:" + std::to_string(state_->port);
  return state_->port;
}

std::string PageServer::address() const {
  // The token rides in the query, so the first page load passes hasToken before any cookie exists.
  return "http://" + state_->host + "/?token=" + state_->token;
}

void PageServer::run() {
  if (state_->acceptor.is_open()) state_->accept();
  state_->io.run();
}

// Posted rather than done directly, so the acceptor is touched only on the io_context's thread; a
// stop before run takes effect once run starts.
void PageServer::stop() {
  asio::post(state_->io, [state = state_.get()] {
    beast::error_code ignored;
    state->acceptor.close(ignored);
    state->io.stop();
  });
}

// Each of the 32 characters is the random source's output modulo 16, written as lowercase hex.
std::string randomToken() {
  std::random_device source;
  std::string token;
  const char* digits = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) token += digits[source() % 16];
  return token;
}

}  // namespace vh::page_server
