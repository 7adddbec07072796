/*
 * Embeds the icon PNG into read-only data at build time between two symbols, and hands it out
 * either as raw bytes or decoded into a new pixbuf.
 */
#include "app/gtk/app_icon.h"

// VH_APP_ICON_PATH is set by the build to the committed PNG.
__asm__(
    ".section .rodata\n"
    ".global vh_app_icon\n.balign 16\nvh_app_icon:\n.incbin \"" VH_APP_ICON_PATH
    "\"\n"
    ".global vh_app_icon_end\nvh_app_icon_end:\n.byte 0\n"
    ".previous\n");

extern "C" const unsigned char vh_app_icon[], vh_app_icon_end[];

namespace vh::gtk {

std::string_view appIconPng() {
  return {reinterpret_cast<const char*>(vh_app_icon),
          static_cast<size_t>(vh_app_icon_end - vh_app_icon)};
}

GdkPixbuf* appIconPixbuf() {
  std::string_view png = appIconPng();
  // The stream reads the embedded bytes in place; the null free function leaves them alone, as
  // they are static.
  GInputStream* stream = g_memory_input_stream_new_from_data(png.data(), png.size(), nullptr);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr);
  g_object_unref(stream);
  return pixbuf;
}

}  // namespace vh::gtk
