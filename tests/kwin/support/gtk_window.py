#!/usr/bin/python3
"""A native Wayland GTK window for the KWin and GNOME Shell tests:
gtk_window.py TITLE [--fullscreen] [--minimised]."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402

window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "gtk window")
window.set_default_size(320, 240)
window.connect("destroy", Gtk.main_quit)
if "--fullscreen" in sys.argv[2:]:
    window.fullscreen()
if "--minimised" in sys.argv[2:]:
    # Minimised by its program once shown, as a user's click on its button would.
    window.connect("map-event", lambda *_: GLib.timeout_add(100, lambda: window.iconify()))
window.show_all()
Gtk.main()
