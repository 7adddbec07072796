#pragma once
// One program per session: the first start owns the program's name on the session bus; a later
// start hands its command line to it and prints the answer (GApplication's command-line
// forwarding).

#include <functional>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "app/cli/command_line.h"
#include "base/error.h"
#include "os/processes.h"

namespace vh::gtk {

// The program's name on the session bus, and the name of its desktop entry.
inline constexpr const char* applicationId = "org.vornhall.Vornhall";

class InstanceChannel {
 public:
  enum class Role {
    First,      // this process owns the name (or there is no session bus): it is the program
    Forwarder,  // another process owns it
  };

  InstanceChannel();
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // Tries to own the name; the role decides the rest of the start.
  Role claim();

  // Forwarder: hands the words to the running program, prints its answer on our standard output
  // and error, and gives its exit status.
  int forward(const std::vector<std::string>& words);

  // First: answers every command line a later start hands over. The handler runs on a thread of
  // its own, so a long teardown holds up nobody.
  using Handler = std::function<cli::Answer(const std::vector<std::string>& words)>;
  void answerForwarded(Handler handler);

 private:
  static gint onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self);

  GApplication* application_ = nullptr;
  Handler handler_;
};

enum class Presence { Running, NotRunning, NoSessionBus };
// Whether a program owns the name on the session bus now.
Presence programPresence();

// Starts the program in the tray, in a session of its own, and waits until it owns the name.
// Fails with the reason when it ends first or does not come up in time.
Result<void> startProgramInTray(os::Processes& processes);

}  // namespace vh::gtk
