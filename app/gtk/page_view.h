#pragma once
// The web view that shows our page: its own web context with the app:// scheme, a transparent
// background, navigation kept on our page, and (test builds) automation.

#include <webkit2/webkit2.h>

namespace vh::gtk {

WebKitWebView* createPageView(bool allowAutomation);

}  // namespace vh::gtk
