// The program: one App on the real Linux platform, shown in the GTK window.
#include <unistd.h>
#include <cstdio>

#include "app/core/app.h"
#include "app/gtk/gtk_framework.h"
#include "app/gtk/page_scheme.h"
#include "app/gtk/tray_indicator.h"
#include "os/linux/linux_platform.h"

int main() {
  vh::os::LinuxPlatform platform;
  vh::App app(platform.platform());
#ifdef VH_ALLOW_AUTOMATION
  vh::gtk::GtkFramework framework({.allowAutomation = true});
#else
  vh::gtk::GtkFramework framework;
#endif
  vh::gtk::IndicatorTray tray(framework, std::string(vh::gtk::kManualAddress));
  vh::OperationTable operations = app.operations();
  auto ran = framework.run(
      operations, [&](vh::Framework& f) { app.startup(f, &tray); }, [&] { app.beforeClose(); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().message().c_str());
    return 1;
  }
  // The process ends here: background tasks (hotkey listeners, the focus watcher, activations)
  // end with it, and the active workspace is left running.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(0);
}
