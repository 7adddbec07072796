"""The anchor for the idle benchmark: a bare GTK window with one WebKitGTK view that loads the
built page from app://vornhall/, the way the program serves it, and nothing else (no bridge, no
tray, no host). The page runs in its simulator mode.

Usage: python3 bare_webkit_window.py PAGE_DIR [never|always]"""
import mimetypes
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gio, GLib, Gtk, WebKit2  # noqa: E402

TYPES = {".js": "text/javascript", ".css": "text/css", ".html": "text/html",
         ".json": "application/json", ".svg": "image/svg+xml", ".woff2": "font/woff2"}


def serve(page_dir):
    def handler(request):
        path = request.get_path().split("?")[0] or "/"
        if path == "/":
            path = "/index.html"
        file = os.path.normpath(os.path.join(page_dir, path.lstrip("/")))
        if not file.startswith(page_dir) or not os.path.isfile(file):
            request.finish_error(GLib.Error.new_literal(Gio.io_error_quark(), "not found",
                                                        Gio.IOErrorEnum.NOT_FOUND))
            return
        with open(file, "rb") as f:
            data = f.read()
        extension = os.path.splitext(file)[1]
        kind = TYPES.get(extension) or mimetypes.guess_type(file)[0] or "application/octet-stream"
        stream = Gio.MemoryInputStream.new_from_bytes(GLib.Bytes.new(data))
        request.finish(stream, len(data), kind)
    return handler


def main():
    page_dir = os.path.abspath(sys.argv[1])
    policy = {"never": WebKit2.HardwareAccelerationPolicy.NEVER,
              "always": WebKit2.HardwareAccelerationPolicy.ALWAYS}[
        sys.argv[2] if len(sys.argv) > 2 else "never"]
    context = WebKit2.WebContext.new()
    context.register_uri_scheme("app", serve(page_dir))
    security = context.get_security_manager()
    security.register_uri_scheme_as_secure("app")
    security.register_uri_scheme_as_cors_enabled("app")
    settings = WebKit2.Settings()
    settings.set_hardware_acceleration_policy(policy)
    view = WebKit2.WebView(web_context=context, settings=settings)
    window = Gtk.Window(title="Bare WebKit anchor")
    window.set_decorated(False)
    window.set_default_size(1600, 1000)
    window.connect("destroy", Gtk.main_quit)
    window.add(view)
    view.load_uri("app://vornhall/")
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
