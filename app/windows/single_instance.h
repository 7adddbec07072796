#pragma once
// One program per user session: the first start owns a named mutex and a hidden window; a later
// start finds that window, hands its command line to it, prints the running program's answer
// and ends with its exit status.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/command_line.h"
#include "os/windows/owned_handle.h"

namespace vh::windows {

class SingleInstance {
 public:
  enum class Role { First, Forwarder };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Tries to own the session's instance mutex; the role decides the rest of the start.
  Role claim();

  // Forwarder: hands the words to the running program, prints its answer on our standard output
  // and error, and gives its exit status; 1 with a message when no program took the words.
  int forward(const std::vector<std::string>& words);

  // Without claiming anything: asks the running program, if there is one, to end (the word is
  // handed over like a command line), and waits for its process to end. 0 when it ended or
  // none ran; 1 with a message when it did not end in time.
  int quitRunning(const std::string& word);

  // First: creates the hidden window that receives later starts' words; the handler runs on
  // this thread's message loop and answers through `reply`, from any thread, exactly once.
  using Reply = std::function<void(const cli::Answer& answer)>;
  using Handler = std::function<void(const std::vector<std::string>& words, Reply reply)>;
  bool listen(Handler handler);

 private:
  int handOver(const std::vector<std::string>& words, bool waitForEnd);
  static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  os::win::OwnedHandle mutex_;
  HWND window_ = nullptr;
  Handler handler_;
};

// The words as one block for WM_COPYDATA (each word ended by a NUL) and back; a last word without
// its NUL is a damaged block and is left out.
std::string packWords(const std::vector<std::string>& words);
std::vector<std::string> unpackWords(std::string_view block);

// An answer as one block (exit status, standard output, standard error) and back; a damaged
// block reads as a failure that says so.
std::string packAnswer(const cli::Answer& answer);
cli::Answer unpackAnswer(std::string_view block);

}  // namespace vh::windows
