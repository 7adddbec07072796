#pragma once
// The app:// scheme: serves the embedded page from the root of app://vornhall/.

#include <string_view>

#include <webkit2/webkit2.h>

namespace vh::gtk {

inline constexpr std::string_view kPageOrigin = "app://vornhall";
inline constexpr std::string_view kPageAddress = "app://vornhall/";
// The manual shipped with the page (frontend/public/manual.html).
inline constexpr std::string_view kManualAddress = "app://vornhall/manual.html";

// Whether an address belongs to our page (app://vornhall/...).
bool isPageAddress(std::string_view uri);

// Registers the scheme on the context, as a secure, CORS-enabled scheme so that module scripts
// and fetches of the catalogues work.
void registerPageScheme(WebKitWebContext* context);

}  // namespace vh::gtk
