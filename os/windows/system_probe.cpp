#include "os/windows/system_probe.h"

// The interface table's row types need Winsock's address definitions first.
#include <winsock2.h>
#include <ws2ipdef.h>

#include "os/windows/win32.h"
// After windows.h, which it builds on.
#include <iphlpapi.h>

#include <fmt/format.h>

#include "os/windows/system_error.h"

namespace vh::os {
namespace {

constexpr double bytesPerGiB = 1024.0 * 1024.0 * 1024.0;

// Joins the two 32-bit halves into one 64-bit count: high 1 and low 5 give 4294967301.
uint64_t ticks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// 8.8.8.8: the same in either byte order.
constexpr IPAddr internetAddress = 0x08080808;

}  // namespace

Result<MemoryStats> WindowsSystemProbe::GetMemoryStats() {
  MEMORYSTATUSEX status{};
  // GlobalMemoryStatusEx requires dwLength to be set to the structure's size before the call.
  status.dwLength = sizeof status;
  auto [ok, code] = win::callWithLastError([&] { return ::GlobalMemoryStatusEx(&status); });
  if (!ok)
    return std::unexpected(win::callError("failed to call GlobalMemoryStatusEx", code,
                                          "GlobalMemoryStatusEx returned false"));
  // Bytes become GiB: 8589934592 bytes give 8.0.
  double total = static_cast<double>(status.ullTotalPhys) / bytesPerGiB;
  double available = static_cast<double>(status.ullAvailPhys) / bytesPerGiB;
  // Used memory is derived as total minus available, so 16.0 and 6.5 give 9.5 GiB. The load is the
  // system's own percentage.
  return MemoryStats{static_cast<double>(status.dwMemoryLoad), total - available, total};
}

Result<SystemTimes> WindowsSystemProbe::GetSystemTimesRaw() {
  FILETIME idle{}, kernel{}, user{};
  auto [ok, code] = win::callWithLastError([&] { return ::GetSystemTimes(&idle, &kernel, &user); });
  if (!ok)
    return std::unexpected(
        win::callError("failed to call GetSystemTimes", code, "GetSystemTimes returned false"));
  return SystemTimes{ticks(idle), ticks(kernel), ticks(user)};
}

Result<InterfaceStats> WindowsSystemProbe::GetPrimaryInterfaceStats() {
  DWORD index = 0;
  // GetBestInterface reports the index of the interface the routing table would use for that
  // address.
  if (DWORD code = ::GetBestInterface(internetAddress, &index); code != NO_ERROR)
    return failf("GetBestInterface returned code {}", code);
  MIB_IF_ROW2 row{};
  // GetIfEntry2 looks the row up by InterfaceIndex, so the index must be filled in before the
  // call.
  row.InterfaceIndex = index;
  if (DWORD code = ::GetIfEntry2(&row); code != NO_ERROR)
    return failf("GetIfEntry2 returned code {}", code);
  // Raw octet totals as the system keeps them; no rate is computed here.
  return InterfaceStats{row.InOctets, row.OutOctets};
}

}  // namespace vh::os
