#include "os/windows/process_launch.h"

// winternl.h after windows.h, which it builds on.
#include "os/windows/win32.h"
// clang-format off
#include <winternl.h>
// clang-format on

#include <cstddef>

#include "os/windows/command_line.h"
#include "os/windows/owned_handle.h"
#include "os/windows/system_error.h"
#include "os/windows/wide_text.h"

namespace vh::os::win {
namespace {

// The process parameters up to the command line, as ntdll lays them out; winternl.h names only
// the last two members and keeps the current folder among its reserved ones.
struct CurrentFolderRecord {
  UNICODE_STRING DosPath;
  HANDLE Handle;
};
struct ProcessParameters {
  ULONG MaximumLength, Length, Flags, DebugFlags;
  HANDLE ConsoleHandle;
  ULONG ConsoleFlags;
  HANDLE StandardInput, StandardOutput, StandardError;
  CurrentFolderRecord CurrentDirectory;
  UNICODE_STRING DllPath, ImagePathName, CommandLine;
};
static_assert(offsetof(ProcessParameters, ImagePathName) ==
              offsetof(RTL_USER_PROCESS_PARAMETERS, ImagePathName));
static_assert(offsetof(ProcessParameters, CommandLine) ==
              offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine));

template <class T>
Result<T> readRecord(HANDLE process, const void* address) {
  T record{};
  SIZE_T got = 0;
  if (!::ReadProcessMemory(process, address, &record, sizeof record, &got) || got != sizeof record)
    return std::unexpected(windowsError(::GetLastError()));
  return record;
}

Result<std::wstring> readText(HANDLE process, const UNICODE_STRING& text) {
  std::wstring buffer(text.Length / sizeof(wchar_t), L'\0');
  if (buffer.empty()) return buffer;
  SIZE_T got = 0;
  if (!::ReadProcessMemory(process, text.Buffer, buffer.data(), text.Length, &got) ||
      got != text.Length)
    return std::unexpected(windowsError(::GetLastError()));
  return buffer;
}

// The block's current folder ends with a backslash ("C:\work\"), which a folder name given
// back to CreateProcessW does not need; a drive's root keeps it ("C:\").
std::string folderWithoutSeparator(std::wstring folder) {
  if (folder.size() > 3 && folder.ends_with(L'\\')) folder.pop_back();
  return toUtf8(folder);
}

}  // namespace

Result<ProcessLaunch> readProcessLaunch(ProcessId pid) {
  OwnedHandle process(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid));
  if (!process) return std::unexpected(windowsError(::GetLastError()));
  PROCESS_BASIC_INFORMATION basic{};
  ULONG size = 0;
  NTSTATUS status = ::NtQueryInformationProcess(process.get(), ProcessBasicInformation, &basic,
                                                sizeof basic, &size);
  if (status < 0 || !basic.PebBaseAddress)
    return failf("NtQueryInformationProcess answered {:#x}", static_cast<uint32_t>(status));
  auto block = readRecord<PEB>(process.get(), basic.PebBaseAddress);
  if (!block) return std::unexpected(block.error());
  auto parameters = readRecord<ProcessParameters>(process.get(), block->ProcessParameters);
  if (!parameters) return std::unexpected(parameters.error());
  auto commandLine = readText(process.get(), parameters->CommandLine);
  if (!commandLine) return std::unexpected(commandLine.error());
  auto folder = readText(process.get(), parameters->CurrentDirectory.DosPath);
  if (!folder) return std::unexpected(folder.error());

  std::vector<std::string> parts = splitCommandLine(toUtf8(*commandLine));
  if (!parts.empty()) parts.erase(parts.begin());
  return ProcessLaunch{std::move(parts), folderWithoutSeparator(std::move(*folder))};
}

}  // namespace vh::os::win
