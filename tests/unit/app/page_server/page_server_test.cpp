// The page server against real loopback connections: what a polished server must hold against
// (oversized requests, stalled clients, slow operations, many event-stream clients, clients
// that leave) and a clean stop. The routes and checks themselves are driven through the test
// host in tests/e2e/test_testhost.py.
#include "app/page_server/page_server.h"

#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <boost/asio.hpp>

namespace vh::page_server {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// The token every request() sends in its token header. The same value is given to each server
// built here.
constexpr const char* token = "0123456789abcdef0123456789abcdef";
// Bounds every read and every polling loop, so a hung server fails the test instead of hanging it.
constexpr auto patience = std::chrono::seconds(10);

// A raw HTTP client: what it sends is exactly what the test wrote.
class RawClient {
 public:
  // Connects synchronously to loopback. A refused connection throws boost::system::system_error,
  // which the stop test relies on.
  explicit RawClient(int port) : socket_(io_) {
    socket_.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port)});
  }
  // Blocks until every byte of the text has been written.
  void send(const std::string& text) { asio::write(socket_, asio::buffer(text)); }
  // Reads until the text holds `until` or the server closed; gives all read so far.
  std::string readUntil(const std::string& until) {
    while (received_.find(until) == std::string::npos && !closed_) readSome();
    // Everything received so far is returned, not just the part up to `until`.
    return received_;
  }
  // Reads until the server closes. A server that stays silent makes readSome throw, so this only
  // ever returns true.
  bool closedByServer() {
    while (!closed_) readSome();
    return true;
  }

 private:
  // Runs one asynchronous read on this client's own io_context for at most patience. Any error,
  // end of stream included, marks the connection closed.
  void readSome() {
    char chunk[8192];
    bool done = false;
    socket_.async_read_some(asio::buffer(chunk), [&](boost::system::error_code error, size_t n) {
      received_.append(chunk, n);
      closed_ = closed_ || error;
      done = true;
    });
    // run_for leaves the context stopped once it runs out of work, so it must be restarted before
    // every further read.
    io_.restart();
    io_.run_for(patience);
    if (!done) throw std::runtime_error("the server neither answered nor closed: " + received_);
  }

  asio::io_context io_;
  tcp::socket socket_;
  std::string received_;
  bool closed_ = false;
};

// Keeps a server running on its own thread with two operations: Echo returns its arguments, and
// Wait blocks until release().
class PageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    operations_["Echo"] = [](const json::Value& arguments) -> Result<json::Value> {
      return arguments;
    };
    // Holds a request open until the test calls release().
    operations_["Wait"] = [this](const json::Value&) -> Result<json::Value> {
      released_.wait();
      return json::Value("done");
    };
    // Tight limits let the size and timeout tests finish quickly: 1024-byte bodies, 2048-byte
    // headers, a 300 ms request timeout, a 600 ms idle timeout and an idle comment every 100 ms.
    serve(testLimits(), {});
  }
  // Releases first so a blocked Wait handler can return before the server is stopped.
  void TearDown() override {
    release();
    stopServing();
  }
  static Limits testLimits() {
    Limits limits;
    limits.maxBodyBytes = 1024;
    limits.maxHeaderBytes = 2048;
    limits.requestTimeout = std::chrono::milliseconds(300);
    limits.idleTimeout = std::chrono::milliseconds(600);
    limits.idleCommentEvery = std::chrono::milliseconds(100);
    return limits;
  }
  // Replaces the server with one of these limits and access rules.
  void serve(const Limits& limits, Access access) {
    // Stops any earlier server first, so only one server and one serving thread exist at a time.
    stopServing();
    server_ = std::make_unique<PageServer>(operations_, events_, token, Routes{}, limits,
                                           std::move(access));
    // bind() without a port picks a free one and returns it.
    port_ = server_->bind();
    ASSERT_GT(port_, 0);
    serving_ = std::thread([this] { server_->run(); });
  }
  // Stop, join, then reset: the serving thread has to leave run() before the server is destroyed.
  void stopServing() {
    if (server_) server_->stop();
    if (serving_.joinable()) serving_.join();
    server_.reset();
  }
  // A ready shared future means set_value was already called, and a second call would throw
  // std::future_error. So a TearDown after a test that released does nothing.
  void release() {
    if (!released_.valid() ||
        released_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
      return;
    }
    release_.set_value();
  }

  std::string request(const std::string& method, const std::string& path,
                      const std::string& body = "", const std::string& extra = "") {
    // Builds a complete HTTP/1.1 request with Content-Length set to the body's size. Each extra
    // header must end in "\r\n", because the blank line comes after extra.
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
           "\r\nX-Vornhall-Token: " + token + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n" + extra + "\r\n" + body;
  }

  // Every server built by serve() is given this same table.
  OperationTable operations_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  // Outlives the servers, so subscriberCount can still be checked after a stop.
  EventStream events_;
  std::unique_ptr<PageServer> server_;
  int port_ = 0;
  std::thread serving_;
};

// The 2000-character body exceeds the 1024-byte limit and gets 413. The 4000-byte header exceeds
// the 2048-byte limit and gets 431. In both cases the server then closes the connection.
TEST_F(PageServerTest, OversizedRequestsAreRefusedAndTheirConnectionEnds) {
  struct Case {
    std::string request;
    const char* status;
  } cases[] = {
      {request("POST", "/call/Echo", "[\"" + std::string(2000, 'x') + "\"]"), "HTTP/1.1 413"},
      {request("POST", "/call/Echo", "[]", "X-Padding: " + std::string(4000, 'x') + "\r\n"),
       "HTTP/1.1 431"},
  };
  for (const auto& c : cases) {
    RawClient client(port_);
    client.send(c.request);
    EXPECT_TRUE(client.readUntil("\r\n\r\n").starts_with(c.status)) << c.status;
    EXPECT_TRUE(client.closedByServer());
  }
  RawClient client(port_);
  // The body is 900 characters plus the quotes and brackets, 904 bytes, which is under the limit
  // and is answered with 200.
  client.send(request("POST", "/call/Echo", "[\"" + std::string(900, 'x') + "\"]"));
  EXPECT_TRUE(client.readUntil("\r\n\r\n").starts_with("HTTP/1.1 200"));
}

// The stalled client never sends the blank line ending its headers, so the request timeout closes
// it. The idle client gets its answer and is then closed by the idle timeout.
TEST_F(PageServerTest, AStalledOrIdleClientIsDisconnected) {
  RawClient stalled(port_);
  stalled.send("POST /call/Echo HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n");
  EXPECT_TRUE(stalled.closedByServer());
  RawClient idle(port_);
  idle.send(request("POST", "/call/Echo", "[1]"));
  EXPECT_NE(idle.readUntil("[1]").find("{\"result\":[1]}"), std::string::npos);
  EXPECT_TRUE(idle.closedByServer());
}

// Wait holds one request open while three Echo requests on other connections are still answered.
// The waiting one completes only after release().
TEST_F(PageServerTest, ASlowOperationDoesNotHoldUpOtherRequests) {
  RawClient waiting(port_);
  waiting.send(request("POST", "/call/Wait", "[]"));
  for (int i = 0; i < 3; ++i) {
    RawClient other(port_);
    other.send(request("POST", "/call/Echo", "[" + std::to_string(i) + "]"));
    EXPECT_NE(other.readUntil("]}").find("{\"result\":[" + std::to_string(i) + "]}"),
              std::string::npos);
  }
  release();
  EXPECT_NE(waiting.readUntil("\"done\"}").find("{\"result\":\"done\"}"), std::string::npos);
}

// Each of the 40 stream clients first receives text/event-stream and a ": connected" comment. It
// then gets both published events, in publish order, as data lines carrying the event name and
// data.
TEST_F(PageServerTest, EveryEventStreamClientGetsEachEventAndLeftClientsAreForgotten) {
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 40; ++i) {
    clients.push_back(std::make_unique<RawClient>(port_));
    clients.back()->send(request("GET", "/events"));
    EXPECT_NE(clients.back()->readUntil(": connected").find("text/event-stream"),
              std::string::npos);
  }
  ASSERT_EQ(events_.subscriberCount(), 40u);
  events_.publish("backend_log", "first");
  events_.publish("backend_log", "second");
  for (auto& client : clients) {
    std::string received = client->readUntil("second");
    EXPECT_LT(received.find(R"(data: {"event":"backend_log","data":"first"})"),
              received.find(R"(data: {"event":"backend_log","data":"second"})"));
  }
  // Dropping 30 clients closes their sockets. The server removes a subscriber only when a later
  // write to it fails, so the loop polls until 10 remain or patience runs out.
  clients.resize(10);
  // The idle comments find the 30 that left.
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (events_.subscriberCount() > 10 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(events_.subscriberCount(), 10u);
  // A remaining client sees the idle comment, ended by a blank line.
  EXPECT_NE(clients[0]->readUntil(": idle").find(": idle\n\n"), std::string::npos);
}

// The server is stopped while an event stream and a kept-alive connection are still open. After
// the join the stream is closed, no subscriber is left and new connections are refused.
TEST_F(PageServerTest, StopEndsServingWithConnectionsOpenAndFreesThePort) {
  RawClient stream(port_);
  stream.send(request("GET", "/events"));
  stream.readUntil(": connected");
  RawClient kept(port_);
  kept.send(request("POST", "/call/Echo", "[]"));
  kept.readUntil("}");
  server_->stop();
  serving_.join();
  server_.reset();
  EXPECT_TRUE(stream.closedByServer());
  EXPECT_EQ(events_.subscriberCount(), 0u);
  // The braces make this construct a temporary; RawClient(port_) as a statement would declare a
  // variable named port_.
  EXPECT_THROW(RawClient{port_}, boost::system::system_error);
  // Another server takes the same port again at once.
  PageServer again(operations_, events_, token);
  // Binding the same port again succeeds right away and returns that port.
  EXPECT_EQ(again.bind(port_), port_);
}

// With a cap of 2, both clients are answered. A third connection is accepted and closed without a
// single byte.
TEST_F(PageServerTest, ConnectionsPastTheCapAreClosedUnansweredUntilOneEnds) {
  Limits limits = testLimits();
  limits.maxConnections = 2;
  serve(limits, {});
  auto first = std::make_unique<RawClient>(port_);
  RawClient second(port_);
  for (RawClient* client : {first.get(), &second}) {
    client->send(request("POST", "/call/Echo", "[1]"));
    EXPECT_NE(client->readUntil("]}").find("{\"result\":[1]}"), std::string::npos);
  }
  RawClient third(port_);
  EXPECT_TRUE(third.closedByServer());
  // An empty `until` is found at once, and nothing had been received.
  EXPECT_EQ(third.readUntil(""), "");
  // Once a client leaves, its place is free again.
  first.reset();
  auto deadline = std::chrono::steady_clock::now() + patience;
  std::string answer;
  while (answer.find("{\"result\":[2]}") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    RawClient next(port_);
    next.send(request("POST", "/call/Echo", "[2]"));
    answer = next.readUntil("]}");
  }
  EXPECT_NE(answer.find("{\"result\":[2]}"), std::string::npos);
}

// The peer rule receives the client's local port and the server's port, and it refuses. The
// connection is then closed without a response, so read_some returns 0 bytes with an error set.
TEST_F(PageServerTest, AClientThePeerRuleRefusesIsClosedUnansweredAndTheRuleSeesBothPorts) {
  std::vector<std::pair<uint16_t, uint16_t>> asked;
  std::mutex askedMu;
  serve(testLimits(), {.peerAllowed = [&](uint16_t client, uint16_t server) {
          std::lock_guard lock(askedMu);
          asked.emplace_back(client, server);
          return false;
        }});
  asio::io_context io;
  tcp::socket socket(io);
  socket.connect({asio::ip::make_address_v4("127.0.0.1"), static_cast<uint16_t>(port_)});
  // The ephemeral port the rule should be given as its first argument.
  uint16_t clientPort = socket.local_endpoint().port();
  asio::write(socket, asio::buffer(request("POST", "/call/Echo", "[1]")));
  char byte;
  boost::system::error_code error;
  EXPECT_EQ(socket.read_some(asio::buffer(&byte, 1), error), 0u);
  EXPECT_TRUE(error);
  std::lock_guard lock(askedMu);
  EXPECT_EQ(
      asked,
      (std::vector<std::pair<uint16_t, uint16_t>>{{clientPort, static_cast<uint16_t>(port_)}}));
}

// With openFiles, a GET for a locale file is served without the token, but the page, events, calls
// and a POST to that same file still get 401. With sessionCookie off, an authorised page response
// sets no cookie.
TEST_F(PageServerTest, OpenFilesNeedNoTokenButThePageCallsAndEventsDoAndNoCookieIsSet) {
  serve(testLimits(), {.sessionCookie = false, .openFiles = true});
  auto withoutToken = [&](const std::string& method, const std::string& path) {
    RawClient client(port_);
    client.send(method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    std::string answer = client.readUntil("\r\n\r\n");
    // Keeps only the status line.
    return answer.substr(0, answer.find("\r\n"));
  };
  EXPECT_EQ(withoutToken("GET", "/src/locales/de.json"), "HTTP/1.1 200 OK");
  for (auto [method, path] : {std::pair{"GET", "/"},
                              {"GET", "/index.html"},
                              {"GET", "/events"},
                              {"POST", "/call/Echo"},
                              {"POST", "/src/locales/de.json"}}) {
    EXPECT_EQ(withoutToken(method, path), "HTTP/1.1 401 Unauthorized") << path;
  }
  RawClient page(port_);
  page.send(request("GET", "/", "", "Connection: close\r\n"));
  std::string answer = page.readUntil("\r\n\r\n");
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 40);
  EXPECT_EQ(answer.find("Set-Cookie"), std::string::npos);
}

// Binding a port another server already holds returns -1 rather than sharing it.
TEST(PageServerPort, AGivenPortThatIsTakenIsNotShared) {
  OperationTable operations;
  EventStream events;
  PageServer first(operations, events, token);
  int port = first.bind();
  ASSERT_GT(port, 0);
  PageServer second(operations, events, token);
  EXPECT_EQ(second.bind(port), -1);
}

}  // namespace
}  // namespace vh::page_server
