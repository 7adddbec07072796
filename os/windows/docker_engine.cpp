#include "os/windows/docker_engine.h"

#include <algorithm>
#include <optional>

#include "base/utf8_path.h"
#include "os/windows/owned_handle.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;
using win::OwnedHandle;

DWORD millisecondsUntil(SteadyClock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
  return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

// The pipe's client end, opened for overlapped transfers; waits while every instance is busy.
OwnedHandle openBefore(const std::wstring& name, SteadyClock::time_point deadline) {
  for (;;) {
    OwnedHandle pipe = win::ownHandle(::CreateFileW(
        name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
        // The engine may learn who calls, never act as the caller.
        FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (pipe || ::GetLastError() != ERROR_PIPE_BUSY) return pipe;
    DWORD left = millisecondsUntil(deadline);
    if (left == 0 || !::WaitNamedPipeW(name.c_str(), left)) return nullptr;
  }
}

// Finishes one overlapped read or write by the deadline; a transfer still pending then is
// cancelled (and its end waited for, since it writes into our buffer). A message longer than a
// read's buffer counts as a transfer done: its rest comes with the next read.
bool transferBefore(HANDLE pipe, OVERLAPPED& transfer, BOOL finishedAtOnce, DWORD& moved,
                    SteadyClock::time_point deadline) {
  if (!finishedAtOnce) {
    DWORD error = ::GetLastError();
    if (error == ERROR_IO_PENDING) {
      if (::WaitForSingleObject(transfer.hEvent, millisecondsUntil(deadline)) != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &transfer);
        ::GetOverlappedResult(pipe, &transfer, &moved, TRUE);
        return false;
      }
    } else if (error != ERROR_MORE_DATA) {
      return false;
    }
  }
  return ::GetOverlappedResult(pipe, &transfer, &moved, FALSE) ||
         ::GetLastError() == ERROR_MORE_DATA;
}

bool writeBefore(HANDLE pipe, HANDLE event, std::string_view bytes,
                 SteadyClock::time_point deadline) {
  while (!bytes.empty()) {
    OVERLAPPED transfer{};
    transfer.hEvent = event;
    DWORD moved = 0;
    BOOL done =
        ::WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &transfer);
    if (!transferBefore(pipe, transfer, done, moved, deadline) || moved == 0) return false;
    bytes.remove_prefix(std::min<size_t>(moved, bytes.size()));
  }
  return true;
}

// The answer's start, read until its status line ended, the pipe's end or the deadline.
std::string answerBefore(HANDLE pipe, HANDLE event, SteadyClock::time_point deadline) {
  std::string answer;
  char buffer[256];
  while (!pingAnswerEnded(answer)) {
    OVERLAPPED transfer{};
    transfer.hEvent = event;
    DWORD moved = 0;
    BOOL done = ::ReadFile(pipe, buffer, sizeof buffer, nullptr, &transfer);
    if (!transferBefore(pipe, transfer, done, moved, deadline) || moved == 0) break;
    answer.append(buffer, moved);
  }
  return answer;
}

}  // namespace

const LocalEngineForm windowsEngineForm{"npipe://", "npipe:////./pipe/docker_engine"};

DockerClientSettings readDockerClientSettings() {
  std::string config = environmentVariable(L"DOCKER_CONFIG");
  std::string home = environmentVariable(L"USERPROFILE");
  std::filesystem::path folder = !config.empty() ? pathFromUtf8(config)
                                 : !home.empty() ? pathFromUtf8(home) / ".docker"
                                                 : std::filesystem::path();
  return {environmentVariable(L"DOCKER_HOST"), environmentVariable(L"DOCKER_CONTEXT"), folder};
}

std::optional<bool> engineAnswersAtPipe(const std::string& address,
                                        std::chrono::milliseconds limit) {
  auto deadline = SteadyClock::now() + limit;
  // The docker program writes the pipe's name with forward slashes.
  std::wstring name = toWide(address);
  std::replace(name.begin(), name.end(), L'/', L'\\');
  // A pipe on another machine is the docker program's business.
  if (!name.starts_with(L"\\\\.\\pipe\\")) return std::nullopt;
  OwnedHandle pipe = openBefore(name, deadline);
  if (!pipe) return false;
  OwnedHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!event) return false;
  if (!writeBefore(pipe.get(), event.get(), enginePingRequest, deadline)) return false;
  return pingAnswerSaysUp(answerBefore(pipe.get(), event.get(), deadline));
}

}  // namespace vh::os
