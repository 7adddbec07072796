#pragma once
// Files the page offers for download (the console's log export, a template's JSON) land where
// the user chooses in the save dialog; the console gets a line saying where, or why not.
// GTK thread only.

#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vh::gtk {

using ConsoleLine = std::function<void(const std::string& line)>;

void saveDownloadsThroughDialog(WebKitWebContext* context, GtkWindow* parent,
                                ConsoleLine consoleLine);

}  // namespace vh::gtk
