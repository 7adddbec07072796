#include "app/gtk/instance_channel.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/gtk/main_thread.h"

namespace vh::gtk {

namespace {

using namespace std::chrono_literals;

// How long a program started in the tray may take to own its name.
constexpr auto trayStartLimit = 30s;

// Words go after "--", so the forwarding side reads none of them as its own options.
constexpr std::string_view wordsMark = "--";

}  // namespace

InstanceChannel::InstanceChannel()
    : application_(g_application_new(applicationId, G_APPLICATION_HANDLES_COMMAND_LINE)) {
  g_signal_connect(application_, "command-line", G_CALLBACK(&InstanceChannel::onCommandLine), this);
}

InstanceChannel::~InstanceChannel() {
  g_object_unref(application_);
}

InstanceChannel::Role InstanceChannel::claim() {
  // Without a session bus GApplication registers as the only instance, which is what we want.
  GError* error = nullptr;
  if (!g_application_register(application_, nullptr, &error)) {
    g_error_free(error);
    return Role::First;
  }
  return g_application_get_is_remote(application_) ? Role::Forwarder : Role::First;
}

int InstanceChannel::forward(const std::vector<std::string>& words) {
  std::vector<std::string> line{"vornhall", std::string(wordsMark)};
  line.insert(line.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& word : line) argv.push_back(word.data());
  argv.push_back(nullptr);
  return g_application_run(application_, static_cast<int>(line.size()), argv.data());
}

void InstanceChannel::answerForwarded(Handler handler) {
  handler_ = std::move(handler);
}

gint InstanceChannel::onCommandLine(GApplication*, GApplicationCommandLine* commandLine,
                                    gpointer self) {
  int argc = 0;
  gchar** argv = g_application_command_line_get_arguments(commandLine, &argc);
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (i == 1 && argv[i] == wordsMark) continue;
    words.emplace_back(argv[i]);
  }
  g_strfreev(argv);

  g_object_ref(commandLine);
  std::thread([handler = static_cast<InstanceChannel*>(self)->handler_, commandLine,
               words = std::move(words)] {
    cli::Answer answer = handler ? handler(words) : cli::Answer{};
    if (!answer.out.empty())
      g_application_command_line_print(commandLine, "%s", answer.out.c_str());
    if (!answer.err.empty())
      g_application_command_line_printerr(commandLine, "%s", answer.err.c_str());
    // GApplication sets the status from this signal's return value once the signal is over, so
    // ours is set on the GTK thread after that; releasing the line sends the answer.
    postToMain([commandLine, status = answer.exitStatus] {
      g_application_command_line_set_exit_status(commandLine, status);
      g_object_unref(commandLine);
    });
  }).detach();
  return 0;
}

Presence programPresence() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return Presence::NoSessionBus;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", applicationId), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000,
      nullptr, nullptr);
  g_object_unref(bus);
  if (!reply) return Presence::NoSessionBus;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned ? Presence::Running : Presence::NotRunning;
}

Result<void> startProgramInTray(os::Processes& processes) {
  os::StartOptions options;
  options.program = processes.ownExecutablePath();
  options.arguments = {"--tray"};
  options.detached = true;  // it outlives this start and the terminal
  auto started = processes.start(options);
  if (!started) return failWrap("cannot start the program", started.error());

  // The waiter owns the handle; it lives on with the program, which outlives us.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto endText = std::make_shared<std::string>();
  std::thread([handle = std::shared_ptr<os::ProcessHandle>(std::move(*started)), ended, endText] {
    auto completion = handle->wait();
    *endText = completion ? completion->failureText() : completion.error().message();
    ended->store(true, std::memory_order_release);
  }).detach();

  auto deadline = std::chrono::steady_clock::now() + trayStartLimit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (programPresence() == Presence::Running) return {};
    if (ended->load(std::memory_order_acquire))
      return fail("the program ended before it was ready: " + *endText);
    std::this_thread::sleep_for(50ms);
  }
  return fail("the program did not come up within 30 seconds");
}

}  // namespace vh::gtk
