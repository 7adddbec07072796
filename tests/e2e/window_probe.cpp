// The GTK window and bridge with a small operations table instead of the App, so the bridge is
// tested on its own: Echo gives its arguments back, Fail refuses with its first argument as the
// error text, Emit sends a "backend_log" event, and the tray relabels on SetLocale.
#include <unistd.h>
#include <cstdio>

#include "app/gtk/gtk_framework.h"
#include "app/gtk/tray_indicator.h"

int main() {
  vh::gtk::GtkFramework framework({.allowAutomation = true});
  vh::gtk::IndicatorTray tray(framework, VH_MANUAL_URL);
  vh::OperationTable operations{
      {"Echo", [](const vh::json::Value& args) -> vh::Result<vh::json::Value> { return args; }},
      {"Fail",
       [](const vh::json::Value& args) -> vh::Result<vh::json::Value> {
         return vh::fail(args.empty() ? "failed" : args[0].get<std::string>());
       }},
      {"Emit",
       [&](const vh::json::Value& args) -> vh::Result<vh::json::Value> {
         framework.EmitEvent("backend_log", args.at(0));
         return nullptr;
       }},
      {"SetLocale",
       [&](const vh::json::Value& args) -> vh::Result<vh::json::Value> {
         tray.Relabel(args.at(0).get<std::string>());
         return nullptr;
       }},
  };
  auto ran = framework.run(
      operations, [&](vh::Framework&) { tray.Setup(); },
      [] { std::fprintf(stderr, "before-close\n"); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().message().c_str());
    return 1;
  }
  std::fflush(stderr);
  _exit(0);
}
