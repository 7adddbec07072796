#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "base/deadline_call.h"
#include "base/text.h"
#include "os/windows/error_text.h"
#include "os/windows/health_probes.h"
#include "os/windows/wide_text.h"

namespace vh::os {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetHandleCloser>;

std::string lastWinHttpError() {
  return windowsErrorText(GetLastError(), GetModuleHandleW(L"winhttp.dll"));
}

struct UrlParts {
  std::wstring host, object;
  INTERNET_PORT port;
  bool secure;
};

// Only web addresses: WinHTTP knows no other scheme, also when it follows a redirect.
Result<UrlParts> crackUrl(const std::wstring& url) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts))
    return fail(lastWinHttpError());
  std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
  object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (object.empty()) object = L"/";
  return UrlParts{std::wstring(parts.lpszHostName, parts.dwHostNameLength), object, parts.nPort,
                  parts.nScheme == INTERNET_SCHEME_HTTPS};
}

// A GET whose final status is read and whose body is not; redirects are followed by WinHTTP.
Result<long> exchange(const UrlParts& url, DWORD timeout) {
  InternetHandle session(WinHttpOpen(L"Vornhall", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return fail(lastWinHttpError());
  // Every phase (resolve, connect, send, receive) is bounded by the whole budget; the caller
  // bounds the total.
  auto ms = static_cast<int>(timeout);
  WinHttpSetTimeouts(session.get(), ms, ms, ms, ms);
  InternetHandle connection(WinHttpConnect(session.get(), url.host.c_str(), url.port, 0));
  if (!connection) return fail(lastWinHttpError());
  InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", url.object.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            url.secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request) return fail(lastWinHttpError());
  // The wait for the response headers has a timeout of its own, 90 s on Windows and none under
  // Wine; the session's receive timeout does not cover it.
  WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeout,
                   sizeof timeout);
  // Up to 10 redirects, also from https to http as on Linux; certificates stay verified (no
  // SECURITY_FLAG_IGNORE_* is ever set).
  DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS, redirects = 10;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
  WinHttpSetOption(request.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects,
                   sizeof redirects);
  if (!WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0) ||
      !WinHttpReceiveResponse(request.get(), nullptr))
    return fail(lastWinHttpError());
  DWORD status = 0, size = sizeof status;
  if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
    return fail(lastWinHttpError());
  return static_cast<long>(status);
}

}  // namespace

Result<long> WindowsHealthProbes::httpGetStatus(const std::string& url,
                                                std::chrono::milliseconds budget) {
  auto deadline = SteadyClock::now() + budget;
  auto parts = crackUrl(toWide(url));
  if (!parts) return failf("Get {}: {}", quote(url), parts.error().message());
  auto timeout = static_cast<DWORD>(std::clamp<long long>(budget.count(), 1, INT_MAX));
  // WinHTTP's limits are per step (each lookup, connection, send and answer of every redirect),
  // so the exchange runs beside us and the budget ends the wait for the whole of it; one still
  // running then ends alone within its own limits.
  auto status = callBefore(
      [parts = std::move(*parts), timeout] { return exchange(parts, timeout); }, deadline);
  if (!status || SteadyClock::now() > deadline)
    return failf("Get {}: timeout after {} ms", quote(url), budget.count());
  if (!*status) return failf("Get {}: {}", quote(url), status->error().message());
  return std::move(*status);
}

}  // namespace vh::os
