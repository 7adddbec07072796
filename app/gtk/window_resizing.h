#pragma once
// Resizing the frameless window from every edge and corner, as a decorated window would: the
// pointer shows the resize cursor over the edge band of the web view, and pressing there hands
// the resize to the window manager. GTK thread only.

#include <gtk/gtk.h>

namespace vh::gtk {

void allowResizingFromEdges(GtkWindow* window, GtkWidget* content);

}  // namespace vh::gtk
