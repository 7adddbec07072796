/*
 * Runs a modal GTK file chooser for saving or opening and returns the chosen local path, or empty
 * on cancel or when the chooser gives no local filename.
 */
#include "app/gtk/file_dialogs.h"

namespace vh::gtk {

std::string runFileDialog(GtkWindow* parent, GtkFileChooserAction action,
                          const DialogOptions& options) {
  bool saving = action == GTK_FILE_CHOOSER_ACTION_SAVE;
  GtkWidget* dialog = gtk_file_chooser_dialog_new(options.title.c_str(), parent, action, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, saving ? "_Save" : "_Open",
                                                  GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (saving) {
    // Save dialogs confirm before replacing an existing file, which lets the download code allow
    // overwriting.
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (!options.defaultFilename.empty()) {
      gtk_file_chooser_set_current_name(chooser, options.defaultFilename.c_str());
    }
  }
  for (const FileFilter& f : options.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.displayName.c_str());
    // Patterns may list several globs separated by ";" ("*.zip;*.ZIP").
    gchar** patterns = g_strsplit(f.pattern.c_str(), ";", -1);
    for (gchar** p = patterns; *p; ++p) gtk_file_filter_add_pattern(filter, *p);
    g_strfreev(patterns);
    gtk_file_chooser_add_filter(chooser, filter);
  }
  std::string chosen;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      chosen = path;
      g_free(path);
    }
  }
  // The dialog is destroyed on every path, after its filename has been copied out.
  gtk_widget_destroy(dialog);
  return chosen;
}

}  // namespace vh::gtk
