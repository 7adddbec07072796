/*
 * Routes every download the web context starts through a save dialog and reports its outcome as a
 * console line. One DownloadHandling, shared by all downloads, carries the parent window and the
 * line sink. Flags stored on each download object tie the decide-destination, failed and finished
 * handlers together, so each download yields one line.
 */
#include "app/gtk/downloads.h"

#include <fmt/format.h>

#include "app/gtk/file_dialogs.h"

namespace vh::gtk {
namespace {

struct DownloadHandling {
  GtkWindow* parent;
  ConsoleLine consoleLine;
};

// Set on a download whose save dialog was cancelled, so its end is not reported as a failure.
constexpr const char* cancelledMark = "vornhall-download-cancelled";
// Holds a copy of the chosen path on the download, freed with it, for the "saved to" line.
constexpr const char* pathKey = "vornhall-download-path";

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer data) {
  auto* handling = static_cast<DownloadHandling*>(data);
  DialogOptions options;
  options.title = "Save File";
  options.defaultFilename = suggestedName ? suggestedName : "";
  std::string path = runFileDialog(handling->parent, GTK_FILE_CHOOSER_ACTION_SAVE, options);
  // An empty path means the dialog was cancelled; the mark goes on before cancelling so the
  // failure that cancelling raises is not reported.
  if (path.empty()) {
    g_object_set_data(G_OBJECT(download), cancelledMark, GINT_TO_POINTER(1));
    handling->consoleLine(fmt::format("[SYSTEM] Download of {} cancelled.", options.defaultFilename));
    webkit_download_cancel(download);
    // Returning TRUE stops other handlers from deciding this download's destination.
    return TRUE;
  }
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) {
    handling->consoleLine(fmt::format("[ERROR] Cannot save the download to {}.", path));
    webkit_download_cancel(download);
    return TRUE;
  }
  // The dialog has asked before replacing a file.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  g_object_set_data_full(G_OBJECT(download), pathKey, g_strdup(path.c_str()), g_free);
  return TRUE;
}

void onFailed(WebKitDownload* download, GError* error, gpointer data) {
  if (g_object_get_data(G_OBJECT(download), cancelledMark)) return;
  // Marking here silences onFinished, which follows for the same download.
  g_object_set_data(G_OBJECT(download), cancelledMark, GINT_TO_POINTER(1));
  auto* handling = static_cast<DownloadHandling*>(data);
  handling->consoleLine(
      fmt::format("[ERROR] Download failed: {}", error ? error->message : "unknown error"));
}

void onFinished(WebKitDownload* download, gpointer data) {
  // "failed" comes before "finished" for a download that did not complete.
  if (g_object_get_data(G_OBJECT(download), cancelledMark)) return;
  auto* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), pathKey));
  static_cast<DownloadHandling*>(data)->consoleLine(
      fmt::format("[SYSTEM] Download saved to {}", path ? path : ""));
}

// Each new download gets the three handlers, all sharing the one DownloadHandling.
void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), data);
  g_signal_connect(download, "failed", G_CALLBACK(onFailed), data);
  g_signal_connect(download, "finished", G_CALLBACK(onFinished), data);
}

}  // namespace

void saveDownloadsThroughDialog(WebKitWebContext* context, GtkWindow* parent,
                                ConsoleLine consoleLine) {
  // Lives as long as the context: the program's one window.
  auto* handling = new DownloadHandling{parent, std::move(consoleLine)};
  // The closure's destroy notify deletes the DownloadHandling when the handler is disconnected, as
  // happens when the context is destroyed.
  g_signal_connect_data(
      context, "download-started", G_CALLBACK(onDownloadStarted), handling,
      [](gpointer data, GClosure*) { delete static_cast<DownloadHandling*>(data); },
      GConnectFlags(0));
}

}  // namespace vh::gtk
