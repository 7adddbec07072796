#pragma once
// The page's side of the host: calls from window.vornhall.App run the bound operations on the
// worker pool and are answered on the GTK thread; events go to the page's listeners. Only our
// own page may call.

#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "app/core/bound_operations.h"
#include "app/gtk/worker_pool.h"

namespace vh::gtk {

struct WindowActions {
  std::function<void()> minimise;
  std::function<void()> quit;
  std::function<void()> startDrag;
};

class PageBridge {
 public:
  PageBridge(const OperationTable& operations, WorkerPool& workers, WindowActions actions);

  // GTK thread: injects the bridge script and listens for the page's messages.
  void attach(WebKitWebView* view, WebKitUserContentManager* manager);

  // Any thread: hands an event to the page's listeners on the GTK thread. Events sent before
  // the page subscribed are lost, as the page expects.
  void emit(const std::string& name, const json::Value& data);

 private:
  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* value,
                            WebKitScriptMessageReply* reply, gpointer self);
  void handleMessage(JSCValue* value, WebKitScriptMessageReply* reply);
  void startCall(std::string operation, json::Value arguments, JSCValue* value,
                 WebKitScriptMessageReply* reply);
  void runWindowAction(const std::string& action);

  const OperationTable& operations_;
  WorkerPool& workers_;
  WindowActions actions_;
  WebKitWebView* view_ = nullptr;
};

}  // namespace vh::gtk
