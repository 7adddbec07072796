#!/usr/bin/python3
"""A native Wayland GTK window for the KWin tests: gtk_window.py TITLE [--fullscreen]."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "gtk window")
window.set_default_size(320, 240)
window.connect("destroy", Gtk.main_quit)
if "--fullscreen" in sys.argv[2:]:
    window.fullscreen()
window.show_all()
Gtk.main()
