// Window owners the engine treats apart: processes that host other programs' windows (never
// ended by a teardown) and the browser that shows this program's own page (left out of a
// layout capture).

#include <array>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "os/windows/desktop.h"
#include "os/windows/owned_handle.h"
#include "os/windows/wide_text.h"
#include "os/windows/win32.h"
// After windows.h, which it builds on.
#include <tlhelp32.h>

namespace vh::os {

namespace win {

bool isWindowHostName(std::string_view fileName) {
  // The shell and its parts, the store apps' frame host, the console hosts (Windows Terminal
  // shows every console program's window when it is the default terminal), and the system's
  // service hosts.
  static constexpr std::array<std::string_view, 16> hosts = {"explorer.exe",
                                                             "applicationframehost.exe",
                                                             "windowsterminal.exe",
                                                             "openconsole.exe",
                                                             "conhost.exe",
                                                             "dwm.exe",
                                                             "sihost.exe",
                                                             "shellexperiencehost.exe",
                                                             "startmenuexperiencehost.exe",
                                                             "searchhost.exe",
                                                             "searchapp.exe",
                                                             "textinputhost.exe",
                                                             "dllhost.exe",
                                                             "svchost.exe",
                                                             "csrss.exe",
                                                             "winlogon.exe"};
  for (auto host : hosts)
    if (equalFold(fileName, host)) return true;
  return false;
}

}  // namespace win

namespace {

// The browser the Windows program opens its page in.
constexpr std::wstring_view pageBrowserImage = L"msedge.exe";

struct ProcessEntry {
  DWORD parent = 0;
  std::wstring image;
};

std::optional<ProcessEntry> processEntry(ProcessId pid) {
  win::OwnedHandle snapshot = win::ownHandle(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry))
    if (entry.th32ProcessID == pid) return ProcessEntry{entry.th32ParentProcessID, entry.szExeFile};
  return std::nullopt;
}

ProcessId shellProcess() {
  DWORD pid = 0;
  if (HWND shell = ::GetShellWindow()) ::GetWindowThreadProcessId(shell, &pid);
  return pid;
}

}  // namespace

bool WindowsDesktop::hostsOtherWindows(ProcessId pid) {
  if (pid == 0) return false;
  if (pid == shellProcess()) return true;
  // A process whose name cannot be read cannot be opened for ending either.
  auto path = executablePath(pid);
  return path && win::isWindowHostName(fileNameOf(*path));
}

bool WindowsDesktop::showsOwnPage(ProcessId pid) {
  // The page's browser is started by the program itself, so it is the program's child; a
  // browser the user or a workspace started through the shell is not.
  auto entry = processEntry(pid);
  return entry && entry->parent == ::GetCurrentProcessId() &&
         equalFold(toUtf8(entry->image), toUtf8(pageBrowserImage));
}

}  // namespace vh::os
