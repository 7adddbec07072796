#!/usr/bin/python3
"""A desktop notification service for the tests: owns org.freedesktop.Notifications on the
session bus (DBUS_SESSION_BUS_ADDRESS) and writes every notification it is given to the file
named by its argument, one JSON object per line. Prints "ready" once it owns the name."""
import itertools
import json
import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
</interface></node>"""

FIELDS = ("app_name", "replaces_id", "app_icon", "summary", "body", "actions", "hints",
          "expire_timeout")


def main(path):
    ids = itertools.count(1)

    def call(connection, sender, object_path, interface, method, parameters, invocation):
        if method == "Notify":
            notification = dict(zip(FIELDS, parameters.unpack()))
            with open(path, "a", encoding="utf-8") as out:
                out.write(json.dumps(notification) + "\n")
            invocation.return_value(GLib.Variant("(u)", (next(ids),)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("test", "vornhall", "1", "1.2")))
        else:
            invocation.return_value(None)

    def acquired(*_):
        print("ready", flush=True)

    def lost(*_):
        sys.exit("notification_listener: cannot own org.freedesktop.Notifications")

    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def bus_acquired(connection, _name):
        connection.register_object("/org/freedesktop/Notifications", node.interfaces[0], call,
                                   None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired, lost)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main(sys.argv[1])
