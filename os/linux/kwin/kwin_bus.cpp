/*
 * Owns a private session-bus connection driven by its own GLib main loop on a dedicated thread.
 * connect starts that thread, which opens the connection, exports the report object and passes
 * success or an error back through a promise before it enters the loop. Report calls arrive in
 * handleMethodCall on that thread, and call, send and subscribe use the same connection from any
 * thread. The destructor stops the loop from inside it, joins the thread, and only then closes the
 * connection.
 */
#include "os/linux/kwin/kwin_bus.h"

#include <fmt/format.h>

#include <future>

#include "os/linux/kwin/kwin_scripts.h"

namespace vh::os::kwin {

namespace {

constexpr const char* reportObjectPath = "/org/vornhall/KWinReports";

// Introspection data for that object: one method that takes a token and a JSON text, both strings,
// and returns nothing.
constexpr const char* reportIntrospection = R"(<node>
  <interface name="org.vornhall.KWinReports">
    <method name="Report">
      <arg type="s" name="token" direction="in"/>
      <arg type="s" name="json" direction="in"/>
    </method>
  </interface>
</node>)";

// Turns a GError into its message and frees it; a null error gives "unknown error", so callers may
// pass whatever GIO left.
std::string takeMessage(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

// A heap-held signal handler that GDBus keeps as the subscription's user data and deletes through
// the destroy callback when the subscription ends.
struct SignalSubscription {
  std::function<void(GVariant*)> handler;
};

}  // namespace

const char* KWinBus::reportPath() {
  return reportObjectPath;
}

Result<std::unique_ptr<KWinBus>> KWinBus::connect(const std::string& address) {
  if (address.empty()) return fail("no session bus to reach KWin (DBUS_SESSION_BUS_ADDRESS)");
  std::unique_ptr<KWinBus> bus(new KWinBus());
  bus->context_ = g_main_context_new();
  bus->loop_ = g_main_loop_new(bus->context_, FALSE);

  // The connection and the report object belong to the thread's own context, so reports and
  // signals arrive there whatever the callers' threads do.
  std::promise<std::string> ready;
  auto readyResult = ready.get_future();
  KWinBus* self = bus.get();
  // `ready` is captured by reference, which holds because connect blocks on its future below; each
  // path sets the value exactly once, before the thread returns or enters the loop.
  bus->thread_ = std::thread([self, address, &ready] {
    g_main_context_push_thread_default(self->context_);
    GError* error = nullptr;
    self->connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (!self->connection_) {
      ready.set_value("cannot connect to the session bus: " + takeMessage(error));
      g_main_context_pop_thread_default(self->context_);
      return;
    }
    // Makes sure a closed connection does not end the whole process.
    g_dbus_connection_set_exit_on_close(self->connection_, FALSE);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(reportIntrospection, nullptr);
    // Static because the registration points at the vtable for as long as it lasts; the
    // registration keeps its own reference to the interface info, so the node can be released
    // right after.
    static const GDBusInterfaceVTable vtable = {&KWinBus::handleMethodCall, nullptr, nullptr, {}};
    self->registration_ = g_dbus_connection_register_object(
        self->connection_, reportObjectPath, node->interfaces[0], &vtable, self, nullptr, &error);
    g_dbus_node_info_unref(node);
    if (!self->registration_) {
      ready.set_value("cannot export the report object: " + takeMessage(error));
    } else {
      self->uniqueName_ = g_dbus_connection_get_unique_name(self->connection_);
      ready.set_value("");
    }
    g_main_loop_run(self->loop_);
    g_main_context_pop_thread_default(self->context_);
  });
  // Blocks until the thread has connected and exported, or has failed; on an error the bus is
  // destroyed here, and its destructor stops any loop and joins the thread.
  std::string problem = readyResult.get();
  if (!problem.empty()) return fail(problem);
  return bus;
}

KWinBus::~KWinBus() {
  if (connection_ && registration_) g_dbus_connection_unregister_object(connection_, registration_);
  // Quit from inside the loop: a quit asked before the thread has entered g_main_loop_run is
  // lost (the run starts afresh), and a connection dropped right after connect would never end.
  if (loop_) {
    GSource* quit = g_idle_source_new();
    g_source_set_callback(
        quit,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_, nullptr);
    g_source_attach(quit, context_);
    g_source_unref(quit);
  }
  // Joined before closing, so nothing on the loop's thread still uses the connection when it is
  // closed and released.
  if (thread_.joinable()) thread_.join();
  if (connection_) {
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
  }
  if (loop_) g_main_loop_unref(loop_);
  if (context_) g_main_context_unref(context_);
}

void KWinBus::onReport(ReportHandler handler) {
  std::lock_guard lock(handlerMutex_);
  handler_ = std::move(handler);
}

void KWinBus::handleMethodCall(GDBusConnection*, const char*, const char*, const char*,
                               const char* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer data) {
  auto* self = static_cast<KWinBus*>(data);
  if (std::string_view(method) != reportMethod) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "no such method");
    return;
  }
  const char* token = nullptr;
  const char* json = nullptr;
  // The &s format borrows the strings from `parameters`; they are copied first because returning
  // the reply releases the invocation that holds them.
  g_variant_get(parameters, "(&s&s)", &token, &json);
  std::string tokenText = token, jsonText = json;
  // The reply goes out before the handler runs, so the calling script does not wait on the
  // handler.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  // Called under the lock, so a handler replaced or removed is never called afterwards.
  std::lock_guard lock(self->handlerMutex_);
  if (self->handler_) self->handler_(tokenText, jsonText);
}

Result<GVariant*> KWinBus::call(const char* service, const char* path, const char* interface,
                                const char* method, GVariant* arguments,
                                const GVariantType* replyType, int timeoutMs) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      connection_, service, path, interface, method, arguments, replyType,
      G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &error);
  if (!reply)
    return failf("{} did not answer {}.{}: {}", service, interface, method, takeMessage(error));
  return reply;
}

void KWinBus::send(const char* service, const char* path, const char* interface, const char* method,
                   GVariant* arguments) {
  // No callback is given, so the reply and any error are dropped and nothing here blocks.
  g_dbus_connection_call(connection_, service, path, interface, method, arguments, nullptr,
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, 5000, nullptr, nullptr, nullptr);
}

bool KWinBus::nameHasOwner(const char* name) {
  auto reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "NameHasOwner", g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), 2000);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(*reply, "(b)", &owned);
  g_variant_unref(*reply);
  return owned;
}

unsigned KWinBus::subscribe(const char* path, const char* interface, const char* member,
                            std::function<void(GVariant*)> handler) {
  auto* subscription = new SignalSubscription{std::move(handler)};
  // Subscribed from the connection's thread so the signals are delivered there.
  std::promise<unsigned> id;
  auto idResult = id.get_future();
  std::string pathText = path, interfaceText = interface, memberText = member;
  // Runs the closure on the bus thread's context. Capturing the locals by reference is sound
  // because this call waits on idResult before they go out of scope, and the heap closure is
  // deleted by the last callback once it has run.
  g_main_context_invoke_full(
      context_, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>([&, subscription] {
        id.set_value(g_dbus_connection_signal_subscribe(
            connection_, nullptr, interfaceText.c_str(), memberText.c_str(), pathText.c_str(),
            nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
            [](GDBusConnection*, const char*, const char*, const char*, const char*,
               GVariant* parameters,
               gpointer data) { static_cast<SignalSubscription*>(data)->handler(parameters); },
            subscription, [](gpointer data) { delete static_cast<SignalSubscription*>(data); }));
      }),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  return idResult.get();
}

void KWinBus::unsubscribe(unsigned id) {
  // Zero is never a subscription id, so it is skipped; unsubscribing makes GDBus run the destroy
  // callback that deletes the SignalSubscription.
  if (id) g_dbus_connection_signal_unsubscribe(connection_, id);
}

}  // namespace vh::os::kwin
