#pragma once
// The program's 32 x 32 icon (PNG), shared by the window and the tray.

#include <string_view>

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace vh::gtk {

std::string_view appIconPng();

// A new reference to the icon as a pixbuf, or null when it cannot be decoded.
GdkPixbuf* appIconPixbuf();

}  // namespace vh::gtk
