#include "app/testhost/test_server.h"

#include <random>

#include <httplib.h>

#include "app/page/operation_call.h"
#include "app/page/page_assets.h"
#include "app/testhost/page_shim.h"

namespace vh::testhost {
namespace {

constexpr const char* kJson = "application/json";
// Enough threads for the page's calls and several event-stream clients at once.
constexpr size_t kServerThreads = 32;

// Every byte is compared without stopping at the first difference, by OR-ing the XORs together;
// "ab" against "ac" gives 0x01. Strings of different lengths are rejected at once.
bool sameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

std::string cookieToken(const httplib::Request& request) {
  std::string cookies = request.get_header_value("Cookie");
  const std::string name = "vornhall_token=";
  for (size_t at = cookies.find(name); at != std::string::npos; at = cookies.find(name, at + 1)) {
    // The name counts only at the start of the header or after a space or semicolon, so
    // "xvornhall_token=" is passed over. The value runs to the next semicolon, or to the end of
    // the header when none follows.
    if (at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') {
      size_t start = at + name.size();
      return cookies.substr(start, cookies.find(';', start) - start);
    }
  }
  return {};
}

void answer(httplib::Response& response, int status, const std::string& key,
            const json::Value& value) {
  json::Value body = json::Value::object();
  body[key] = value;
  response.status = status;
  response.set_content(json::write(body, false), kJson);
}

}  // namespace

std::string randomToken() {
  std::random_device source;
  std::string token;
  const char* digits = "0123456789abcdef";
  // Gives 32 hex digits, each taken from std::random_device modulo 16.
  for (int i = 0; i < 32; ++i) token += digits[source() % 16];
  return token;
}

TestServer::TestServer(const OperationTable& operations, ScriptedFramework& framework,
                       EventStream& events, std::string token)
    : operations_(operations),
      framework_(framework),
      events_(events),
      token_(std::move(token)),
      server_(std::make_unique<httplib::Server>()) {
  // Each open /events connection keeps one pool thread busy for as long as it lasts.
  server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  routes();
}

TestServer::~TestServer() = default;

int TestServer::bind() {
  int port = server_->bind_to_any_port("127.0.0.1");
  if (port >= 0) host_ = "127.0.0.1:" + std::to_string(port);
  return port;
}

void TestServer::listen() {
  server_->listen_after_bind();
}

void TestServer::routes() {
  // The token comes as a header, as ?token= (the page and the event stream), or as the cookie
  // set when the page was served, which its scripts, styles and catalogues carry.
  server_->set_pre_routing_handler([this](const httplib::Request& request,
                                          httplib::Response& response) {
    // A web page whose name was re-pointed at this machine (DNS rebinding) reaches the port
    // with its own name in Host; only requests addressed to the loopback address are served.
    if (request.get_header_value("Host") != host_) {
      answer(response, 403, "error", "requests must be addressed to " + host_);
      return httplib::Server::HandlerResponse::Handled;
    }
    // The request passes if any one of the header, the query parameter or the cookie matches the
    // token.
    for (const std::string& offered : {request.get_header_value("X-Vornhall-Token"),
                                       request.get_param_value("token"), cookieToken(request)}) {
      if (sameText(offered, token_)) return httplib::Server::HandlerResponse::Unhandled;
    }
    answer(response, 401, "error", "missing or wrong token");
    return httplib::Server::HandlerResponse::Handled;
  });

  server_->Post(R"(/call/([A-Za-z0-9_]+))", [this](const httplib::Request& request,
                                                   httplib::Response& response) {
    json::Value arguments = json::Value::array();
    // An empty body means the operation is called with no arguments.
    if (!request.body.empty()) {
      auto parsed = json::parseFirst(request.body);
      if (!parsed || !parsed->is_array()) {
        return answer(response, 400, "error", "the body must be a JSON array of arguments");
      }
      arguments = std::move(*parsed);
    }
    const std::string name = request.matches[1];
    // Unknown names get a 404 before any call is attempted.
    if (!operations_.contains(name)) {
      return answer(response, 404, "error", "unknown operation " + name);
    }
    auto result = page::callOperation(operations_, name, arguments);
    if (!result) return answer(response, 500, "error", result.error().message());
    answer(response, 200, "result", *result);
  });

  server_->Get("/events", [this](const httplib::Request&, httplib::Response& response) {
    auto subscriber = events_.subscribe();
    response.set_header("Cache-Control", "no-store");
    bool greeted = false;
    response.set_chunked_content_provider(
        "text/event-stream",
        [subscriber, greeted](size_t, httplib::DataSink& sink) mutable {
          // A comment first, so a client knows it is subscribed; comments keep an idle stream
          // alive and find clients that left.
          std::string message = ": connected\n\n";
          // The first call sends the connected comment. Each later call waits up to a second for a
          // message and sends an idle comment if none came. When a write fails, httplib ends the
          // stream and the release callback unsubscribes.
          if (greeted) message = subscriber->next(std::chrono::seconds(1)).value_or(": idle\n\n");
          greeted = true;
          return sink.write(message.data(), message.size());
        },
        [this, subscriber](bool) { events_.unsubscribe(subscriber); });
  });

  server_->Post("/test/dialogs", [this](const httplib::Request& request,
                                        httplib::Response& response) {
    auto body = json::parseFirst(request.body);
    if (!body || !body->is_object()) {
      return answer(response, 400, "error", R"(the body must be {"save": "...", "open": "..."})");
    }
    framework_.setDialogAnswers(body->value("save", ""), body->value("open", ""));
    answer(response, 200, "result", nullptr);
  });

  server_->Post(R"(/window/(minimise|quit))",
                [this](const httplib::Request& request, httplib::Response& response) {
                  if (request.matches[1] == "minimise") framework_.minimiseWindow();
                  // The route pattern admits only these two actions.
                  if (request.matches[1] == "quit") framework_.quit();
                  answer(response, 200, "result", nullptr);
                });

  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    // "/" is served as index.html.
    std::string path = request.path == "/" ? "/index.html" : request.path;
    auto asset = page::findPageAsset(path);
    if (!asset) return answer(response, 404, "error", "not found: " + request.path);
    response.set_header("Cache-Control", "no-store");
    // Every asset other than the page is sent unchanged, with the type pageAssetType gives for its
    // path.
    if (path != "/index.html") {
      response.set_content(asset->data(), asset->size(), std::string(page::pageAssetType(path)));
      return;
    }
    std::vector<std::string> names;
    for (const auto& [name, handler] : operations_) names.push_back(name);
    // The page's response sets the cookie, so later asset requests carry the token. HttpOnly hides
    // the cookie from scripts, and SameSite=Strict keeps requests started by other sites from
    // sending it.
    response.set_header("Set-Cookie",
                        "vornhall_token=" + token_ + "; Path=/; HttpOnly; SameSite=Strict");
    // The shim puts the operation names and the token into the page.
    response.set_content(pageWithShim(*asset, names, token_), "text/html; charset=utf-8");
  });
}

}  // namespace vh::testhost
