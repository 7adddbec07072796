/*
 * Builds the manual window on first show and reuses it afterwards, loading each requested address
 * into the same view and raising the window. Navigation to the program's own addresses stays in
 * the view; anything else is cancelled and, when not empty, handed to openElsewhere_. Destroying
 * the window clears both pointers, so the next show builds it afresh.
 */
#include "app/gtk/manual_window.h"

#include "app/gtk/app_icon.h"
#include "app/gtk/page_scheme.h"

namespace vh::gtk {

void ManualWindow::show(WebKitWebView* related, const std::string& address) {
  if (!window_) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    // The page's own title replaces this one once it has loaded.
    gtk_window_set_title(window_, "Manual");
    gtk_window_set_default_size(window_, 960, 820);
    if (GdkPixbuf* icon = appIconPixbuf()) {
      gtk_window_set_icon(window_, icon);
      g_object_unref(icon);
    }
    // Related: the same web process and context as the page, without the page's bridge.
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(related));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&ManualWindow::onDecidePolicy), this);
    // The window, not this object, is the handler's data, since the title goes straight onto it.
    g_signal_connect(view_, "notify::title", G_CALLBACK(&ManualWindow::onTitle), window_);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "destroy", G_CALLBACK(&ManualWindow::onDestroy), this);
    gtk_widget_show_all(GTK_WIDGET(window_));
  }
  webkit_web_view_load_uri(view_, address.c_str());
  gtk_window_present(window_);
}

gboolean ManualWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
  // Response decisions, about showing a resource already fetched, get default handling; only
  // navigation and new-window requests are filtered.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string address = uri ? uri : "";
  // Only in-view navigation to our own address proceeds; a new-window request, even for our
  // address, is ignored, and it is not sent to the browser either.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isPageAddress(address))
    return FALSE;
  webkit_policy_decision_ignore(decision);
  if (!address.empty() && !isPageAddress(address))
    static_cast<ManualWindow*>(self)->openElsewhere_(address);
  return TRUE;
}

void ManualWindow::onTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  if (title && *title) gtk_window_set_title(GTK_WINDOW(window), title);
}

void ManualWindow::onDestroy(GtkWidget*, gpointer self) {
  auto* manual = static_cast<ManualWindow*>(self);
  manual->window_ = nullptr;
  manual->view_ = nullptr;
}

}  // namespace vh::gtk
