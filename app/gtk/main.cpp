// The program: one App on the real Linux platform, shown in the GTK window, with its command
// line. One program runs per session; a later start hands its command line to it.
#include <unistd.h>
#include <cstdio>
#include <optional>

#include "app/cli/command_runner.h"
#include "app/core/app.h"
#include "app/gtk/gtk_framework.h"
#include "app/gtk/instance_channel.h"
#include "app/gtk/page_scheme.h"
#include "app/gtk/tray_indicator.h"
#include "app/page/page_assets.h"
#include "os/linux/linux_platform.h"

namespace {

using vh::cli::Answer;
using vh::cli::Command;
using vh::cli::CommandKind;

vh::cli::Translate textsOf(vh::App& app) {
  return vh::cli::catalogueTranslate(app.peekLocale(), [](std::string_view code) {
    return vh::page::findPageAsset("/src/locales/" + std::string(code) + ".json");
  });
}

int print(const Answer& answer) {
  std::fputs(answer.out.c_str(), stdout);
  std::fputs(answer.err.c_str(), stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  return answer.exitStatus;
}

// Runs the window (hidden in the tray unless asked to open it) until the program quits.
// `pending` is a command given to this very start, answered once start-up has run.
int runProgram(vh::App& app, vh::gtk::InstanceChannel& channel, bool openWindow,
               std::optional<Command> pending) {
  vh::gtk::FrameworkOptions options{.startHidden = !openWindow};
#ifdef VH_ALLOW_AUTOMATION
  options.allowAutomation = true;
#endif
  vh::gtk::GtkFramework framework(options);
  vh::gtk::IndicatorTray tray(framework, std::string(vh::gtk::kManualAddress));
  channel.answerForwarded([&](const std::vector<std::string>& words) -> Answer {
    vh::cli::Translate texts = textsOf(app);
    Command command = vh::cli::parseCommandLine(words, texts);
    if (command.kind == CommandKind::Open) framework.showWindow();
    return vh::cli::runCommand(app, command, texts);
  });
  vh::OperationTable operations = app.operations();
  auto ran = framework.run(
      operations,
      [&](vh::Framework& f) {
        app.startup(f, &tray);
        if (pending) print(vh::cli::runCommand(app, *pending, textsOf(app)));
      },
      [&] { app.beforeClose(); });
  if (!ran) {
    std::fprintf(stderr, "Error: %s\n", ran.error().message().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
#ifdef VH_ALLOW_AUTOMATION
  // WebKitWebDriver starts the browser it drives with this word.
  std::erase(words, std::string("--automation"));
#endif
  vh::os::LinuxPlatform platform(vh::os::chooseDesktop());
  vh::App app(platform.platform());
  Command command = vh::cli::parseCommandLine(words, textsOf(app));
  if (vh::cli::answeredWhereStarted(command))
    return print(vh::cli::runCommand(app, command, textsOf(app)));

  // Activating needs a running program: start one in the tray first, so that a later teardown
  // can end what this activation starts. Without a session bus this start becomes the program.
  std::optional<Command> pending;
  if (command.kind == CommandKind::Activate) {
    auto presence = vh::gtk::programPresence();
    if (presence != vh::gtk::Presence::Running) {
      if (auto refusal = vh::cli::activationRefusal(app, command.workspaceId, textsOf(app)))
        return print(*refusal);
    }
    if (presence == vh::gtk::Presence::NotRunning) {
      if (auto started = vh::gtk::startProgramInTray(platform.processes); !started)
        return print({.exitStatus = 1, .err = started.error().message() + "\n"});
    } else if (presence == vh::gtk::Presence::NoSessionBus) {
      pending = command;
    }
  }

  vh::gtk::InstanceChannel channel;
  if (channel.claim() == vh::gtk::InstanceChannel::Role::Forwarder) return channel.forward(words);
  if (command.kind == CommandKind::List || command.kind == CommandKind::Teardown)
    return print(vh::cli::runCommand(app, command, textsOf(app)));

  int status = runProgram(app, channel, command.kind == CommandKind::Open, pending);
  // The process ends here: background tasks (hotkey listeners, the focus watcher, activations)
  // end with it, and the active workspace is left running.
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(status);
}
