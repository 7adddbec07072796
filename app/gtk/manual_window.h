#pragma once
// The manual in a window of its own: the page shipped with the program (app://vornhall/
// manual.html), so it reads the same offline. Links to other addresses open in the browser.
// GTK thread only.

#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vh::gtk {

class ManualWindow {
 public:
  // `openElsewhere` opens an address that is not ours (in the default browser).
  explicit ManualWindow(std::function<void(const std::string&)> openElsewhere)
      : openElsewhere_(std::move(openElsewhere)) {}

  // Shows `address` (one of ours), in the window's view shared with `related` (the program's
  // page view, whose context serves our addresses); raises the window if it is open.
  void show(WebKitWebView* related, const std::string& address);

 private:
  static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static void onTitle(WebKitWebView* view, GParamSpec*, gpointer window);
  static void onDestroy(GtkWidget*, gpointer self);

  std::function<void(const std::string&)> openElsewhere_;
  GtkWindow* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace vh::gtk
