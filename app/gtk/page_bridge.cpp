/*
 * Connects the page to the host through a WebKit script message handler with reply. attach injects
 * the bridge script and hooks the handler; each message is checked to come from our page, then
 * either runs a window action at once on the GTK thread or becomes an operation call on the worker
 * pool, whose result is posted back to the GTK thread to answer the held reply. Events go the
 * other way as a script evaluated in the view, only while it shows our page.
 */
#include "app/gtk/page_bridge.h"

#include <memory>
#include <vector>

#include "app/gtk/bridge_script.h"
#include "app/gtk/main_thread.h"
#include "app/gtk/page_scheme.h"
#include "app/page/operation_call.h"

namespace vh::gtk {
namespace {

// A reply held across threads: the reply and the script context it answers in are GTK-thread
// objects, released on the GTK thread.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  // Takes its own references so the reply and context outlive the signal that delivered them; the
  // destructor drops them when the last shared owner goes.
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  void answer(const Result<json::Value>& result) {
    if (result) {
      // Success answers with the result text as a string; failure answers with the error's message
      // instead.
      JSCValue* text = jsc_value_new_string(context, page::resultText(*result).c_str());
      webkit_script_message_reply_return_value(reply, text);
      g_object_unref(text);
    } else {
      webkit_script_message_reply_return_error_message(reply, result.error().message().c_str());
    }
  }
};

std::string stringOf(JSCValue* value) {
  // Anything but a string, null and undefined included, yields an empty string.
  if (!jsc_value_is_string(value)) return {};
  char* text = jsc_value_to_string(value);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

}  // namespace

PageBridge::PageBridge(const OperationTable& operations, WorkerPool& workers, WindowActions actions)
    : operations_(operations), workers_(workers), actions_(std::move(actions)) {}

void PageBridge::attach(WebKitWebView* view, WebKitUserContentManager* manager) {
  view_ = view;
  std::vector<std::string> names;
  // The script is built from the operation names alone; the handlers themselves stay on this side.
  for (const auto& [name, handler] : operations_) names.push_back(name);
  // The script goes only into our own page's top frame; other pages never see window.vornhall.
  std::string pattern = std::string(kPageAddress) + "*";
  const gchar* allow[] = {pattern.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(bridgeScript(names).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, kBridgeHandlerName, nullptr);
  g_signal_connect(manager, "script-message-with-reply-received::vornhall",
                   G_CALLBACK(&PageBridge::onMessage), this);
}

gboolean PageBridge::onMessage(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  static_cast<PageBridge*>(self)->handleMessage(value, reply);
  // TRUE tells WebKit the reply is taken care of, here or later by the answer a worker posts.
  return TRUE;
}

void PageBridge::handleMessage(JSCValue* value, WebKitScriptMessageReply* reply) {
  // The message handler is visible to whatever the view shows; only our page may use it.
  const char* uri = webkit_web_view_get_uri(view_);
  if (!uri || !isPageAddress(uri)) {
    webkit_script_message_reply_return_error_message(reply,
                                                     "calls are allowed only from the app page");
    return;
  }
  auto message = json::parseFirst(stringOf(value));
  if (!message || !message->is_object()) {
    webkit_script_message_reply_return_error_message(reply, "malformed bridge message");
    return;
  }
  // A window action takes precedence over a call in the same message and is answered with null at
  // once.
  if (auto action = message->find("window"); action != message->end() && action->is_string()) {
    runWindowAction(action->get<std::string>());
    JSCValue* nothing = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, nothing);
    g_object_unref(nothing);
    return;
  }
  auto call = message->find("call");
  auto args = message->find("args");
  // Only the presence of args is checked; a value of any JSON type passes on.
  if (call == message->end() || !call->is_string() || args == message->end()) {
    webkit_script_message_reply_return_error_message(reply, "malformed bridge message");
    return;
  }
  startCall(call->get<std::string>(), std::move(*args), value, reply);
}

void PageBridge::startCall(std::string operation, json::Value arguments, JSCValue* value,
                           WebKitScriptMessageReply* reply) {
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  workers_.submit(
      [this, pending, operation = std::move(operation), arguments = std::move(arguments)] {
        // The operation runs on a worker thread; only the answer hops back to the GTK thread,
        // where WebKit objects may be used.
        auto result = std::make_shared<Result<json::Value>>(
            page::callOperation(operations_, operation, arguments));
        postToMain([pending, result] { pending->answer(*result); });
      });
}

void PageBridge::runWindowAction(const std::string& action) {
  // An unknown action, or one without a handler, does nothing; the page still gets its null
  // answer.
  if (action == "minimise" && actions_.minimise) actions_.minimise();
  if (action == "quit" && actions_.quit) actions_.quit();
  if (action == "startDrag" && actions_.startDrag) actions_.startDrag();
}

void PageBridge::emit(const std::string& name, const json::Value& data) {
  // Name and data go in as JSON text, so they reach the script as values.
  std::string script =
      eventDispatchScript(json::write(json::Value(name), false), json::write(data, false));
  postToMain([this, script = std::move(script)] {
    // Checked on the GTK thread when the script runs: before attach there is no view, and while
    // the view shows another page the event is dropped.
    if (!view_) return;
    const char* uri = webkit_web_view_get_uri(view_);
    if (!uri || !isPageAddress(uri)) return;
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr,
                                        nullptr, nullptr);
  });
}

}  // namespace vh::gtk
