#include "app/windows/standard_output.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <mutex>

#include "os/windows/win32.h"

namespace vh::windows {
namespace {

std::mutex printMu;

bool hasHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void write(FILE* stream, std::string_view text) {
  std::lock_guard lock(printMu);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

void connectStandardOutput() {
  if (!hasHandle(STD_OUTPUT_HANDLE) && !hasHandle(STD_ERROR_HANDLE) &&
      AttachConsole(ATTACH_PARENT_PROCESS)) {
    (void)std::freopen("CONOUT$", "w", stdout);
    (void)std::freopen("CONOUT$", "w", stderr);
  }
  // Lines end in "\n" alone, as on Linux: a reader of the address must not find a "\r" in it.
  // Started without any (from the Start menu) the streams have no descriptor to set.
  for (FILE* stream : {stdout, stderr})
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
}

void printOut(std::string_view text) {
  write(stdout, text);
}
void printError(std::string_view text) {
  write(stderr, text);
}

}  // namespace vh::windows
