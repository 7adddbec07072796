/*
 * Serves the program's embedded page files under the app scheme. registerPageScheme installs
 * servePageFile for every app request in the context and marks the scheme secure and CORS-enabled;
 * each request is answered from the embedded assets when its address is one of ours, and with a
 * not-found error otherwise.
 */
#include "app/gtk/page_scheme.h"

#include <string>

#include "app/page/page_assets.h"

namespace vh::gtk {
namespace {

// The request's path without query or fragment; "/" is the index.
std::string requestedPath(WebKitURISchemeRequest* request) {
  std::string path = webkit_uri_scheme_request_get_path(request);
  if (auto cut = path.find_first_of("?#"); cut != std::string::npos) path.resize(cut);
  // For example an empty path and "/" both become /index.html, and /manual.html?x=1 becomes
  // /manual.html.
  if (path.empty() || path == "/") path = "/index.html";
  return path;
}

void servePageFile(WebKitURISchemeRequest* request, gpointer) {
  std::string uri = webkit_uri_scheme_request_get_uri(request);
  std::string path = requestedPath(request);
  // An app address outside our page prefix is refused without looking up any file.
  auto asset = isPageAddress(uri) ? page::findPageAsset(path) : std::nullopt;
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found: %s", uri.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  // The page is embedded read-only data that lives as long as the program: no copy, no free.
  GInputStream* stream = g_memory_input_stream_new_from_data(asset->data(), asset->size(), nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, asset->size());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  std::string type(page::pageAssetType(path));
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Lets our own origin read these responses under CORS.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                              std::string(kPageOrigin).c_str());
  // no-store keeps WebKit from caching the assets, so each load reads them from the program
  // itself.
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

bool isPageAddress(std::string_view uri) {
  return uri.starts_with(kPageAddress);
}

void registerPageScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "app", servePageFile, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace vh::gtk
