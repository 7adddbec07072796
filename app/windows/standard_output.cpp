#include "app/windows/standard_output.h"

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
  if (hasHandle(STD_OUTPUT_HANDLE) || hasHandle(STD_ERROR_HANDLE)) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  (void)std::freopen("CONOUT$", "w", stdout);
  (void)std::freopen("CONOUT$", "w", stderr);
}

void printOut(std::string_view text) { write(stdout, text); }
void printError(std::string_view text) { write(stderr, text); }

}  // namespace vh::windows
