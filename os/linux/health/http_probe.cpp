#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "base/text.h"
#include "os/linux/health/health_probes.h"

namespace vh::os {
namespace {

void initialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The body is of no interest: the first chunk of the final response ends the transfer. Bodies of
// redirect responses that curl follows are skipped without being delivered here.
size_t stopAtBody(char*, size_t, size_t, void* userData) {
  *static_cast<bool*>(userData) = true;
  return 0;
}

}  // namespace

Result<long> LinuxHealthProbes::httpGetStatus(const std::string& url,
                                              std::chrono::milliseconds budget) {
  initialiseCurlOnce();
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return fail("failed to create an HTTP client");

  char errorText[CURL_ERROR_SIZE] = {};
  bool bodyStarted = false;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Only web addresses, also after a redirect: a Location header must not reach files or other
  // protocols.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(budget.count()));
  // Signals are not safe beside other threads; the resolver's timeout does without them.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, stopAtBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &bodyStarted);

  CURLcode code = curl_easy_perform(c);
  bool answered = code == CURLE_OK || (code == CURLE_WRITE_ERROR && bodyStarted);
  if (!answered) {
    std::string reason = errorText[0] ? errorText : curl_easy_strerror(code);
    return failf("Get {}: {}", quote(url), reason);
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace vh::os
