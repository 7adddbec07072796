#include "app/gtk/window_resizing.h"

#include <optional>

#include "app/gtk/window_edges.h"

namespace vh::gtk {
namespace {

static_assert(static_cast<int>(WindowEdge::NorthWest) == GDK_WINDOW_EDGE_NORTH_WEST &&
              static_cast<int>(WindowEdge::SouthEast) == GDK_WINDOW_EDGE_SOUTH_EAST);

// A maximised or full-screen window has no edges to drag.
bool resizable(GtkWindow* window) {
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdkWindow || !gtk_window_get_resizable(window)) return false;
  auto state = gdk_window_get_state(gdkWindow);
  return (state & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) == 0;
}

// The content fills the window from its corner, so its pointer positions are the window's. The
// window's own size is the one the window manager last gave it: the content's allocation follows
// a frame later, and a press right after a resize would miss the moved edge.
std::optional<WindowEdge> edgeUnder(GtkWindow* window, double x, double y) {
  if (!resizable(window)) return std::nullopt;
  GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
  return edgeAt(static_cast<int>(x), static_cast<int>(y), gdk_window_get_width(gdkWindow),
                gdk_window_get_height(gdkWindow));
}

// Whether the content's cursor is ours (the page sets its own everywhere else).
constexpr const char* cursorMark = "vornhall-edge-cursor";

void showCursor(GtkWidget* content, std::optional<WindowEdge> edge) {
  GdkWindow* gdkWindow = gtk_widget_get_window(content);
  if (!gdkWindow) return;
  bool marked = g_object_get_data(G_OBJECT(content), cursorMark) != nullptr;
  if (!edge) {
    if (marked) gdk_window_set_cursor(gdkWindow, nullptr);
    g_object_set_data(G_OBJECT(content), cursorMark, nullptr);
    return;
  }
  GdkCursor* cursor =
      gdk_cursor_new_from_name(gtk_widget_get_display(content), edgeCursorName(*edge));
  gdk_window_set_cursor(gdkWindow, cursor);
  if (cursor) g_object_unref(cursor);
  g_object_set_data(G_OBJECT(content), cursorMark, GINT_TO_POINTER(1));
}

gboolean onMotion(GtkWidget* content, GdkEventMotion* event, gpointer window) {
  auto edge = edgeUnder(GTK_WINDOW(window), event->x, event->y);
  showCursor(content, edge);
  return edge ? TRUE : FALSE;  // over an edge the page does not see the pointer
}

gboolean onPress(GtkWidget*, GdkEventButton* event, gpointer window) {
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
  auto edge = edgeUnder(GTK_WINDOW(window), event->x, event->y);
  if (!edge) return FALSE;
  gtk_window_begin_resize_drag(GTK_WINDOW(window), static_cast<GdkWindowEdge>(*edge),
                               static_cast<int>(event->button), static_cast<int>(event->x_root),
                               static_cast<int>(event->y_root), event->time);
  return TRUE;
}

gboolean onLeave(GtkWidget* content, GdkEventCrossing*, gpointer) {
  showCursor(content, std::nullopt);
  return FALSE;
}

}  // namespace

void allowResizingFromEdges(GtkWindow* window, GtkWidget* content) {
  gtk_widget_add_events(content, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                     GDK_LEAVE_NOTIFY_MASK);
  // Connected before the web view's own handlers run, so an edge press never reaches the page.
  g_signal_connect(content, "motion-notify-event", G_CALLBACK(onMotion), window);
  g_signal_connect(content, "button-press-event", G_CALLBACK(onPress), window);
  g_signal_connect(content, "leave-notify-event", G_CALLBACK(onLeave), nullptr);
}

}  // namespace vh::gtk
