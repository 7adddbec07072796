/*
 * Hosts the page in a borderless GTK window on X11 and serves the framework calls that move, size,
 * show and close it. run builds the window, web view, page bridge, download handling and help
 * window, starts the startup callback on its own thread and blocks in the GTK main loop. Methods
 * called from other threads pass their GTK work to the main thread through runOnMain, callOnMain
 * or postToMain. closeOnce is the single way out: it runs beforeClose once and stops the loop.
 */
#include "app/gtk/gtk_framework.h"

#include "app/gtk/app_icon.h"
#include "app/gtk/downloads.h"
#include "app/gtk/file_dialogs.h"
#include "app/gtk/main_thread.h"
#include "app/gtk/manual_window.h"
#include "app/gtk/page_bridge.h"
#include "app/gtk/page_scheme.h"
#include "app/gtk/page_view.h"
#include "app/gtk/window_resizing.h"
#include "app/gtk/worker_pool.h"
#include "app/services/open_url.h"
#include "base/log.h"

namespace vh::gtk {
namespace {

constexpr const char* kTitle = "Vornhall";
constexpr int kWidth = 1600;
constexpr int kHeight = 1000;
constexpr int kMinWidth = 950;
constexpr int kMinHeight = 650;
constexpr const char* kWindowStyle = "window { background-color: #0F172A; }";
// Page calls that may run at once; more wait their turn (a file dialog holds one while open).
constexpr size_t kPageCallWorkers = 8;

// Falls back to the first monitor when the display names no primary one; the result is still null
// when there is none.
GdkMonitor* primaryMonitor(GdkDisplay* display) {
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  return monitor ? monitor : gdk_display_get_monitor(display, 0);
}

}  // namespace

GtkFramework::GtkFramework(FrameworkOptions options) : options_(options) {}

GtkFramework::~GtkFramework() {
  if (starting_.joinable()) starting_.join();
}

Result<void> GtkFramework::run(const OperationTable& operations,
                               std::function<void(Framework&)> startup,
                               std::function<void()> beforeClose) {
  // The platform layer speaks X11, so the window must live on the same X server.
  gdk_set_allowed_backends("x11");
  // gdk_set_allowed_backends must come before this; gtk_init_check reports a display that will not
  // open instead of aborting.
  if (!gtk_init_check(nullptr, nullptr)) {
    return fail("cannot open the X11 display (is DISPLAY set?)");
  }
  markMainThread();
  beforeClose_ = std::move(beforeClose);
  workers_ = std::make_unique<WorkerPool>(kPageCallWorkers);
  if (auto built = buildWindow(operations); !built) return built;

  webkit_web_view_load_uri(view_, std::string(kPageAddress).c_str());
  // Showing only the view keeps the window itself hidden.
  if (options_.startHidden) {
    gtk_widget_show(GTK_WIDGET(view_));  // showWindow then shows the window with its page
  } else {
    gtk_widget_show_all(GTK_WIDGET(window_));
  }
  // The startup callback runs on its own thread while gtk_main blocks here, so it must reach GTK
  // through the main-thread calls; it is joined once the loop ends, or else by the destructor.
  if (startup) starting_ = std::thread([this, startup = std::move(startup)] { startup(*this); });
  gtk_main();
  markMainLoopEnded();
  if (starting_.joinable()) starting_.join();
  return {};
}

Result<void> GtkFramework::buildWindow(const OperationTable& operations) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, kTitle);
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_resizable(window_, TRUE);
  gtk_window_set_default_size(window_, kWidth, kHeight);
  GdkGeometry limits{};
  limits.min_width = kMinWidth;
  limits.min_height = kMinHeight;
  gtk_window_set_geometry_hints(window_, nullptr, &limits, GDK_HINT_MIN_SIZE);
  if (GdkPixbuf* icon = appIconPixbuf()) {
    gtk_window_set_icon(window_, icon);
    g_object_unref(icon);
  }
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kWindowStyle, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window_)),
                                 GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
  // Closing the window goes through closeOnce instead of destroying it; configure events clear a
  // pending requested size.
  g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkFramework::onDelete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkFramework::onConfigure), this);

  view_ = createPageView(options_.allowAutomation);
  if (!view_) return fail("cannot create the web view");
  // The page's window buttons map to iconify, closeOnce and a pointer move drag.
  bridge_ = std::make_unique<PageBridge>(
      operations, *workers_,
      WindowActions{.minimise = [this] { gtk_window_iconify(window_); },
                    .quit = [this] { closeOnce(); },
                    .startDrag = [this] { startDrag(); }});
  bridge_->attach(view_, webkit_web_view_get_user_content_manager(view_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  allowResizingFromEdges(window_, GTK_WIDGET(view_));
  saveDownloadsThroughDialog(
      webkit_web_view_get_context(view_), window_,
      [this](const std::string& line) { emitEvent("backend_log", json::Value(line)); });
  manual_ = std::make_unique<ManualWindow>([this](const std::string& url) { openInBrowser(url); });
  centreOnPrimary();
  return {};
}

void GtkFramework::centreOnPrimary() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkMonitor* monitor = primaryMonitor(display);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  auto [width, height] = currentSize();
  // Example: a 1920 x 1080 work area at 0,0 and a 1600 x 1000 window give position 160, 40; a
  // window wider than the area gets a negative x.
  gtk_window_move(window_, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
}

std::pair<int, int> GtkFramework::currentSize() {
  // A requested size wins until a configure event confirms it, since gtk_window_get_size may still
  // report the old size meanwhile.
  if (requestedSize_) return *requestedSize_;
  int width = 0, height = 0;
  gtk_window_get_size(window_, &width, &height);
  return {width, height};
}

gboolean GtkFramework::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self) {
  auto* framework = static_cast<GtkFramework*>(self);
  // Only a configure event with exactly the requested width and height clears it; a manager that
  // adjusts the size leaves the request standing.
  if (framework->requestedSize_ == std::pair{event->width, event->height}) {
    framework->requestedSize_.reset();
  }
  // FALSE lets the event continue to GTK's own handlers.
  return FALSE;
}

void GtkFramework::startDrag() {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // Starts a window-manager move with button 1 from the pointer's current root position, as a
  // borderless window has no title bar to drag.
  gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
}

void GtkFramework::closeOnce() {
  // The exchange lets only the first caller through, so a delete event and a page quit together
  // run beforeClose once.
  if (closing_.exchange(true)) return;
  if (beforeClose_) beforeClose_();
  gtk_main_quit();
}

gboolean GtkFramework::onDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkFramework*>(self)->closeOnce();
  return TRUE;  // the loop ends; the window goes with the process
}

void GtkFramework::emitEvent(const std::string& name, const json::Value& data) {
  // Events sent before the bridge exists are dropped.
  if (bridge_) bridge_->emit(name, data);
}

std::pair<int, int> GtkFramework::windowSize() {
  // When callOnMain yields no value, the size reads as 0 x 0.
  return callOnMain([this] { return currentSize(); }).value_or(std::pair{0, 0});
}

// Screen coordinates both ways: a position relative to the monitor that holds the window
// cannot say which monitor that was, and would restore onto another one.
std::pair<int, int> GtkFramework::windowPosition() {
  return callOnMain([this] {
           int x = 0, y = 0;
           gtk_window_get_position(window_, &x, &y);
           return std::pair{x, y};
         })
      .value_or(std::pair{0, 0});
}

void GtkFramework::setWindowSize(int width, int height) {
  runOnMain([&] {
    // The window manager applies the size later; centring meanwhile must use the new one.
    requestedSize_ = std::pair{width, height};
    gtk_window_resize(window_, width, height);
  });
}

void GtkFramework::setWindowPosition(int x, int y) {
  runOnMain([&] { gtk_window_move(window_, x, y); });
}

void GtkFramework::centerWindow() {
  runOnMain([this] { centreOnPrimary(); });
}

void GtkFramework::showWindow() {
  runOnMain([this] {
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
  });
}

void GtkFramework::minimiseWindow() {
  runOnMain([this] { gtk_window_iconify(window_); });
}

bool GtkFramework::windowInFront() {
  return callOnMain([this] {
           // In front means shown, active and not iconified; the result is also false when
           // callOnMain yields nothing.
           return gtk_widget_get_visible(GTK_WIDGET(window_)) && gtk_window_is_active(window_) &&
                  !(gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(window_))) &
                    GDK_WINDOW_STATE_ICONIFIED);
         })
      .value_or(false);
}

void GtkFramework::quit() {
  postToMain([this] { closeOnce(); });
}

std::string GtkFramework::saveFileDialog(const DialogOptions& options) {
  // An empty path stands both for a cancelled dialog and for a call that gave no value.
  return callOnMain([&] { return runFileDialog(window_, GTK_FILE_CHOOSER_ACTION_SAVE, options); })
      .value_or("");
}

std::string GtkFramework::openFileDialog(const DialogOptions& options) {
  return callOnMain([&] { return runFileDialog(window_, GTK_FILE_CHOOSER_ACTION_OPEN, options); })
      .value_or("");
}

void GtkFramework::openInBrowser(const std::string& url) {
  // Our own pages (the manual) are not reachable from a browser: they open in a window here.
  if (isPageAddress(url)) {
    postToMain([this, url] { manual_->show(view_, url); });
    return;
  }
  // Other addresses must pass addressRefusal, whose non-empty text is the reason; a refusal or a
  // launch failure only writes a line to standard error.
  if (std::string refusal = addressRefusal(url); !refusal.empty()) {
    writeStandardErrorLine(fmt::format("BrowserOpenURL: refused {}: {}", url, refusal));
    return;
  }
  GError* error = nullptr;
  // g_app_info_launch_default_for_uri hands the address to the desktop's default handler for its
  // scheme.
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    writeStandardErrorLine(fmt::format("BrowserOpenURL: cannot open {}: {}", url, error->message));
    g_error_free(error);
  }
}

}  // namespace vh::gtk
