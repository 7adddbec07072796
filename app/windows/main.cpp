// vornhall.exe: one App on the Win32 platform behind the page server on 127.0.0.1, the page in a
// browser app window, a tray icon with its menu, and one program per session: a later start
// hands its command line to the running program and ends.
//
// --no-browser opens no browser: the program prints its page address (and, whenever it would
// open the page window, that address again) and the tray menu's titles as read back from the
// menu, so the page can be used from any browser and the program tested without one.
//
// --quit ends the running program (tray included) through the hand-over channel and waits for
// it to end; the setup program runs it before it replaces the executable, the uninstaller
// before it removes it. Without a running program it ends at once.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "app/cli/command_runner.h"
#include "app/core/app.h"
#include "app/page/page_assets.h"
#include "app/page_server/page_server.h"
#include "app/services/open_url.h"
#include "app/windows/notification_tray.h"
#include "app/windows/page_window.h"
#include "app/windows/single_instance.h"
#include "app/windows/standard_output.h"
#include "app/windows/taskbar_identity.h"
#include "app/windows/windows_framework.h"
#include "base/tasks.h"
#include "base/text.h"
#include "os/windows/wide_text.h"
#include "os/windows/windows_platform.h"

namespace {

namespace fs = std::filesystem;
using vh::cli::Answer;
using vh::cli::Command;
using vh::cli::CommandKind;

constexpr UINT startedMessage = WM_APP + 1;  // start-up has run
constexpr UINT timerPeriodMs = 1000;         // how often the open window's place is noted
constexpr std::string_view quitWord = "--quit";

struct Options {
  bool noBrowser = false;
  bool quit = false;
  std::vector<std::string> words;  // the command line without our own options
};

std::vector<std::string> commandLineWords() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> words;
  for (int i = 1; i < count; ++i) words.push_back(vh::os::toUtf8(arguments[i]));
  LocalFree(arguments);
  return words;
}

Options readOptions(std::vector<std::string> words) {
  Options options;
  options.noBrowser = std::erase(words, std::string("--no-browser")) > 0;
  options.quit = std::erase(words, std::string(quitWord)) > 0;
  options.words = std::move(words);
  return options;
}

vh::tray::CatalogueSource catalogues() {
  return [](std::string_view code) {
    return vh::page::findPageAsset("/src/locales/" + std::string(code) + ".json");
  };
}

vh::cli::Translate textsOf(vh::App& app) {
  return vh::cli::catalogueTranslate(app.peekLocale(), catalogues());
}

int print(const Answer& answer) {
  vh::windows::printOut(answer.out);
  vh::windows::printError(answer.err);
  return answer.exitStatus;
}

// Commands that take a while (an activation, a teardown) run beside the message loop, in tasks
// the program waits for before it ends; `reply` gets the answer.
void answerLater(vh::TaskGroup& answers, vh::App& app, Command command,
                 std::function<void(const Answer&)> reply) {
  answers.start([&app, command, reply = std::move(reply)] {
    reply(vh::cli::runCommand(app, command, textsOf(app)));
  });
}

// The manual is a page file too, opened in the user's own browser: its address carries no token
// (the page's files are served without one), so the token never lands in that browser's history.
std::string manualAddress(const std::string& pageAddress) {
  return pageAddress.substr(0, pageAddress.find("/?")) + "/manual.html";
}

// The page window's browser profile: the program's own, so its window size and its site data
// never mix with the user's browsing.
fs::path profileFolder() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH + 1);
  fs::path base = (length == 0 || length > MAX_PATH) ? fs::temp_directory_path()
                                                     : fs::path(std::wstring(buffer, length));
  return base / L"Vornhall" / L"PageWindow";
}

vh::windows::PageWindow::Opener opener(bool noBrowser) {
  if (!noBrowser) return vh::windows::browserOpener(profileFolder());
  return [](const std::string& address,
            const vh::windows::WindowGeometry&) -> vh::os::win::OwnedHandle {
    vh::windows::printOut("page window: " + address + "\n");
    return nullptr;
  };
}

// The page window carries the program's taskbar identity, so pinning it pins vornhall.exe.
vh::windows::PageWindow::WindowFound giveIdentity(vh::App& app) {
  std::wstring executable = vh::os::toWide(app.platform().processes.ownExecutablePath());
  return [executable](HWND window) { vh::windows::giveProgramIdentity(window, executable); };
}

// Who may use the page server: the page's files are open (the manual opens in the user's own
// browser without the token), so no cookie is needed, and none is set: a user's everyday
// browser (the page window when Edge is missing) would hand it to any server on 127.0.0.1.
vh::page_server::Access pageAccess() {
  return {.sessionCookie = false, .openFiles = true};
}

vh::windows::NotificationTray::MenuReader menuPrinter(bool noBrowser) {
  if (!noBrowser) return {};
  return [](const std::vector<std::string>& titles) {
    std::string line = "tray menu:";
    for (size_t i = 0; i < titles.size(); ++i) line += (i == 0 ? " " : " | ") + titles[i];
    vh::windows::printOut(line + "\n");
  };
}

int runProgram(vh::App& app, vh::windows::SingleInstance& instance, const Options& options,
               const Command& command) {
  DWORD mainThread = GetCurrentThreadId();
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before any post

  vh::page_server::EventStream events;
  std::unique_ptr<vh::windows::PageWindow> window;
  std::unique_ptr<vh::windows::WindowsFramework> framework;
  vh::page_server::Routes routes;
  routes.window = [&](vh::page_server::WindowAction action) {
    if (action == vh::page_server::WindowAction::minimise) framework->minimiseWindow();
    if (action == vh::page_server::WindowAction::quit) framework->quit();
  };
  vh::OperationTable operations = app.operations();
  vh::page_server::PageServer server(operations, events, vh::page_server::randomToken(),
                                     std::move(routes), {}, pageAccess());
  if (server.bind() < 0) {
    vh::windows::printError("Error: cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::string address = server.address();
  window = std::make_unique<vh::windows::PageWindow>(address, opener(options.noBrowser),
                                                     profileFolder(), giveIdentity(app));
  framework = std::make_unique<vh::windows::WindowsFramework>(
      *window,
      [&](const std::string& name, const vh::json::Value& data) { events.publish(name, data); },
      [&] { app.SaveWindowState(); });
  if (options.noBrowser) vh::windows::printOut("vornhall listening on " + address + "\n");
  std::thread serving([&] { server.run(); });

  vh::windows::NotificationTray tray(
      {.open = [&] { window->show(); },
       .manual = [&] { (void)vh::OpenURL(*framework, manualAddress(address)); },
       .settings =
           [&] {
             // A window opened now starts on Settings: the event would reach no page yet.
             window->show("settings");
             events.publish("open_settings", nullptr);
           },
       .exit = [&] { PostThreadMessageW(mainThread, WM_QUIT, 0, 0); },
       // Windows may end the process once this returns: the geometry is written now.
       .endSession =
           [&] {
             window->remember();
             app.SaveWindowState();
           }},
      catalogues(), menuPrinter(options.noBrowser));

  vh::TaskGroup answers;
  instance.listen(
      [&](const std::vector<std::string>& words, vh::windows::SingleInstance::Reply reply) {
        if (words == std::vector<std::string>{std::string(quitWord)}) {
          reply({});
          return tray.exit();
        }
        Command handed = vh::cli::parseCommandLine(words, textsOf(app));
        if (vh::cli::needsRunningProgram(handed.kind))
          return answerLater(answers, app, handed, reply);
        if (handed.kind == CommandKind::Open) window->show();
        // Help, version and mistakes were answered by the start that handed over.
        reply({});
      });
  std::thread starting([&] {
    app.startup(*framework, &tray);
    PostThreadMessageW(mainThread, startedMessage, 0, 0);
  });

  SetTimer(nullptr, 0, timerPeriodMs, nullptr);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.hwnd == nullptr && message.message == startedMessage) {
      if (command.kind == CommandKind::Open) window->show();
      if (command.kind == CommandKind::Activate) answerLater(answers, app, command, print);
      continue;
    }
    if (message.hwnd == nullptr && message.message == WM_TIMER) {
      // Closed with the browser's own button: the geometry is written as when the page closes.
      if (window->remember()) app.SaveWindowState();
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // Exit from the tray: the geometry is saved, the page window goes with the program, and the
  // process ends once start-up and the commands being answered are done; the active workspace's
  // programs keep running.
  app.beforeClose();
  window->close();
  server.stop();
  serving.join();
  answers.wait();
  app.shutdown();
  starting.join();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  vh::windows::connectStandardOutput();
  Options options = readOptions(commandLineWords());
  if (options.quit) return vh::windows::SingleInstance().quitRunning(std::string(quitWord));
  vh::os::WindowsPlatform platform(vh::os::chooseDesktop());
  vh::App app(platform.platform());
  Command command = vh::cli::parseCommandLine(options.words, textsOf(app));
  if (vh::cli::answeredWhereStarted(command))
    return print(vh::cli::runCommand(app, command, textsOf(app)));

  vh::windows::SingleInstance instance;
  if (instance.claim() == vh::windows::SingleInstance::Role::Forwarder)
    return instance.forward(options.words);
  // Without a running program a list or a teardown is answered here; an activation starts the
  // program first, so that a later teardown can end what it starts.
  if (command.kind == CommandKind::List || command.kind == CommandKind::Teardown)
    return print(vh::cli::runCommand(app, command, textsOf(app)));
  return runProgram(app, instance, options, command);
}
