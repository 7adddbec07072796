// Winsock before anything that may bring windows.h.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include "app/page_server/peer_check.h"

#include <memory>
#include <vector>

namespace vh::page_server {
namespace {

constexpr DWORD loopback = 0x0100007F;  // 127.0.0.1 as the table stores it

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Wine lists connections without their owners (every row names process 0, which on Windows is
// the idle process and owns no connection); there the rule admits what it cannot tell.
bool tableNamesNoOwners() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

struct Listed {
  bool found = false;
  DWORD process = 0;
};

// The process at the client's end of the connection, from the system's table of TCP
// connections; not found when the connection is not (or no longer) listed.
Listed clientProcess(uint16_t clientPort, uint16_t serverPort) {
  std::vector<char> table;
  DWORD size = 0;
  DWORD status = ERROR_INSUFFICIENT_BUFFER;
  // The table may grow between the two calls.
  for (int attempt = 0; attempt < 4 && status == ERROR_INSUFFICIENT_BUFFER; ++attempt) {
    table.resize(size);
    status = GetExtendedTcpTable(table.empty() ? nullptr : table.data(), &size, FALSE, AF_INET,
                                 TCP_TABLE_OWNER_PID_CONNECTIONS, 0);
  }
  if (status != NO_ERROR) return {};
  const auto* rows = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(table.data());
  for (DWORD i = 0; i < rows->dwNumEntries; ++i) {
    const MIB_TCPROW_OWNER_PID& row = rows->table[i];
    if (row.dwLocalAddr == loopback && row.dwRemoteAddr == loopback &&
        ntohs(static_cast<u_short>(row.dwLocalPort)) == clientPort &&
        ntohs(static_cast<u_short>(row.dwRemotePort)) == serverPort)
      return {.found = true, .process = row.dwOwningPid};
  }
  return {};
}

// The user a process runs as, as the bytes of its security identifier; empty when the process
// cannot be asked (another user's process usually cannot).
std::vector<char> userOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  Handle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<char> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  if (!IsValidSid(sid)) return {};
  const auto* bytes = static_cast<const char*>(sid);
  return {bytes, bytes + GetLengthSid(sid)};
}

}  // namespace

bool peerRunsAsOurUser(uint16_t clientPort, uint16_t serverPort) {
  Listed client = clientProcess(clientPort, serverPort);
  if (!client.found) return false;
  if (client.process == 0) return tableNamesNoOwners();
  if (client.process == GetCurrentProcessId()) return true;
  Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, client.process));
  if (!process) return false;
  std::vector<char> theirs = userOf(process.get());
  return !theirs.empty() && theirs == userOf(GetCurrentProcess());
}

}  // namespace vh::page_server
