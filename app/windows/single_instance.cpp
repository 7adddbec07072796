#include "app/windows/single_instance.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

#include "app/windows/standard_output.h"

namespace vh::windows {
namespace {

// "Local\" keeps the name inside the user's session: another user's program is no reason to
// hand over.
constexpr wchar_t mutexName[] = L"Local\\Vornhall.Instance";
constexpr wchar_t windowClass[] = L"Vornhall.Instance";
constexpr wchar_t answerClass[] = L"Vornhall.Answer";
// Mark our WM_COPYDATA blocks, so another program's data is never read as ours.
constexpr ULONG_PTR wordsMarker = 0x564E4857;   // "VNHW"
constexpr ULONG_PTR answerMarker = 0x564E4841;  // "VNHA"
constexpr UINT handOverMessage = WM_APP;
// How long a program asked to end may take: its start-up and the commands it answers finish
// first.
constexpr DWORD endPatienceMs = 60'000;

struct HandOver {
  std::vector<std::string> words;
  HWND answerWindow;
};

struct Awaited {
  bool answered = false;
  cli::Answer answer;
};

bool sendBlock(HWND target, ULONG_PTR marker, std::string block, WPARAM from) {
  COPYDATASTRUCT data{marker, static_cast<DWORD>(block.size()), block.data()};
  DWORD_PTR accepted = FALSE;
  return SendMessageTimeoutW(target, WM_COPYDATA, from, reinterpret_cast<LPARAM>(&data),
                             SMTO_ABORTIFHUNG, 5000, &accepted) != 0 &&
         accepted == TRUE;
}

void registerClass(const wchar_t* name, WNDPROC procedure) {
  WNDCLASSEXW info{};
  info.cbSize = sizeof(WNDCLASSEXW);
  info.lpfnWndProc = procedure;
  info.hInstance = GetModuleHandleW(nullptr);
  info.lpszClassName = name;
  RegisterClassExW(&info);
}

// A message-only window: never shown, found only by class name; `self` in its user data.
HWND messageWindow(const wchar_t* name, void* self) {
  HWND window = CreateWindowExW(0, name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  return window;
}

LRESULT CALLBACK answerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* awaited = reinterpret_cast<Awaited*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && awaited != nullptr) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData != answerMarker) return FALSE;
    awaited->answer = unpackAnswer({static_cast<const char*>(data->lpData), data->cbData});
    awaited->answered = true;
    return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Pumps messages until the answer came or the running program ended.
void awaitAnswer(const Awaited& awaited, HANDLE program) {
  while (!awaited.answered) {
    DWORD woke = MsgWaitForMultipleObjects(program ? 1 : 0, &program, FALSE, INFINITE, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    if (program && woke == WAIT_OBJECT_0 && !awaited.answered) return;
  }
}

}  // namespace

std::string packWords(const std::vector<std::string>& words) {
  std::string block;
  for (const auto& word : words) {
    block += word;
    block.push_back('\0');
  }
  return block;
}

std::vector<std::string> unpackWords(std::string_view block) {
  std::vector<std::string> words;
  while (!block.empty()) {
    size_t end = block.find('\0');
    if (end == std::string_view::npos) break;
    words.emplace_back(block.substr(0, end));
    block.remove_prefix(end + 1);
  }
  return words;
}

std::string packAnswer(const cli::Answer& answer) {
  return packWords({std::to_string(answer.exitStatus), answer.out, answer.err});
}

cli::Answer unpackAnswer(std::string_view block) {
  std::vector<std::string> parts = unpackWords(block);
  int status = 0;
  if (parts.size() != 3 ||
      std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), status).ec != std::errc())
    return {.exitStatus = 1, .err = "Error: the running Vornhall answered something unreadable\n"};
  return {.exitStatus = status, .out = parts[1], .err = parts[2]};
}

SingleInstance::~SingleInstance() {
  if (window_ != nullptr) DestroyWindow(window_);
}

SingleInstance::Role SingleInstance::claim() {
  mutex_.reset(CreateMutexW(nullptr, TRUE, mutexName));
  // Without a mutex (no rights, the name taken by another kind of object) this start is the
  // program: one program too many is better than none.
  if (mutex_ && GetLastError() == ERROR_ALREADY_EXISTS) return Role::Forwarder;
  return Role::First;
}

int SingleInstance::forward(const std::vector<std::string>& words) {
  return handOver(words, false);
}

int SingleInstance::quitRunning(const std::string& word) {
  os::win::OwnedHandle running(OpenMutexW(SYNCHRONIZE, FALSE, mutexName));
  if (!running) return 0;
  return handOver({word}, true);
}

int SingleInstance::handOver(const std::vector<std::string>& words, bool waitForEnd) {
  Awaited awaited;
  registerClass(answerClass, answerProcedure);
  HWND answerWindow = messageWindow(answerClass, &awaited);
  if (answerWindow == nullptr) {
    printError("Error: cannot reach the running Vornhall\n");
    return 1;
  }
  // The first program may still be starting: its window appears a moment after its mutex.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool delivered = false;
  DWORD owner = 0;
  while (!delivered && std::chrono::steady_clock::now() < deadline) {
    if (HWND target = FindWindowExW(HWND_MESSAGE, nullptr, windowClass, nullptr)) {
      GetWindowThreadProcessId(target, &owner);
      // The running program may bring its window to the front, which Windows allows only to the
      // process with the user's last input, or to one that process allows.
      AllowSetForegroundWindow(owner);
      delivered =
          sendBlock(target, wordsMarker, packWords(words), reinterpret_cast<WPARAM>(answerWindow));
    }
    if (!delivered) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  os::win::OwnedHandle program;
  if (delivered) {
    program.reset(OpenProcess(SYNCHRONIZE, FALSE, owner));
    awaitAnswer(awaited, program.get());
  }
  DestroyWindow(answerWindow);
  if (waitForEnd && awaited.answered &&
      (!program || WaitForSingleObject(program.get(), endPatienceMs) != WAIT_OBJECT_0)) {
    printError("Error: the running Vornhall did not end\n");
    return 1;
  }
  if (!awaited.answered) {
    printError(delivered ? "Error: the running Vornhall ended before it answered\n"
                         : "Error: the running Vornhall did not answer\n");
    return 1;
  }
  printOut(awaited.answer.out);
  printError(awaited.answer.err);
  return awaited.answer.exitStatus;
}

bool SingleInstance::listen(Handler handler) {
  handler_ = std::move(handler);
  registerClass(windowClass, windowProcedure);
  window_ = messageWindow(windowClass, this);
  return window_ != nullptr;
}

LRESULT CALLBACK SingleInstance::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  auto* self = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && self != nullptr) {
    auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData != wordsMarker) return FALSE;
    // The sender waits for this return: the words are handled once it has come back.
    auto* handOver =
        new HandOver{unpackWords({static_cast<const char*>(data->lpData), data->cbData}),
                     reinterpret_cast<HWND>(wParam)};
    if (!PostMessageW(window, handOverMessage, 0, reinterpret_cast<LPARAM>(handOver))) {
      delete handOver;
      return FALSE;
    }
    return TRUE;
  }
  if (message == handOverMessage && self != nullptr) {
    std::unique_ptr<HandOver> handOver(reinterpret_cast<HandOver*>(lParam));
    HWND answerWindow = handOver->answerWindow;
    self->handler_(handOver->words, [answerWindow](const cli::Answer& answer) {
      sendBlock(answerWindow, answerMarker, packAnswer(answer), 0);
    });
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vh::windows
