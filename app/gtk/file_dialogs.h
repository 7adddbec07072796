#pragma once
// The save-file and open-file dialogs. GTK thread only.

#include <string>

#include <gtk/gtk.h>

#include "app/services/framework.h"

namespace vh::gtk {

// The chosen path, or empty when the user cancelled.
std::string runFileDialog(GtkWindow* parent, GtkFileChooserAction action,
                          const DialogOptions& options);

}  // namespace vh::gtk
