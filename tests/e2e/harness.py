"""Where the programs under test are, and helpers shared by the whole-program tests."""
import json
import os
import re
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("VORNHALL_BUILD", os.path.join(ROOT, "build", "dev"))
PROGRAM = os.path.join(BUILD, "app", "gtk", "vornhall")
AUTOMATION_PROGRAM = os.path.join(BUILD, "app", "gtk", "vornhall-automation")
TESTHOST = os.path.join(BUILD, "app", "testhost", "vornhall-testhost")
# The Windows build's test host, run under Wine by the Windows layer.
WINDOWS_BUILD = os.environ.get("VORNHALL_WINDOWS_BUILD", os.path.join(ROOT, "build", "mingw"))
WINDOWS_TESTHOST = os.path.join(WINDOWS_BUILD, "app", "testhost", "vornhall-testhost.exe")
ARTIFACTS = os.path.join(BUILD, "e2e-artifacts")


def require(path):
    if not os.access(path, os.X_OK):
        raise AssertionError(f"{path} is not built (build the dev preset first)")
    return path


MENU_PATH = "/org/ayatana/NotificationItem/vornhall/Menu"


def tray_menu(desktop, pid):
    """The bus name and the layout text of the program's tray menu, as a tray host reads them
    over the session bus, or None while there is none."""
    bus = ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
           "/org/freedesktop/DBus", "--method"]
    names = re.findall(r"'(:[0-9.]+)'", desktop.run(bus + ["org.freedesktop.DBus.ListNames"]).stdout)
    for name in names:
        owner = desktop.run(bus + ["org.freedesktop.DBus.GetConnectionUnixProcessID", name]).stdout
        if re.search(rf"\b{pid}\b", owner):
            layout = desktop.run([
                "gdbus", "call", "--session", "--dest", name, "--object-path", MENU_PATH,
                "--timeout", "3", "--method", "com.canonical.dbusmenu.GetLayout", "--",
                "0", "-1", "[]"]).stdout
            if "label" in layout:
                return name, layout
    return None


def tray_menu_labels(desktop, pid):
    """The tray menu's labels in order, with "---" for a separator."""
    menu = tray_menu(desktop, pid)
    if not menu:
        return None
    items = re.findall(r"'(label|type)': <'([^']*)'>", menu[1])
    return ["---" if key == "type" else value for key, value in items
            if key == "label" or value == "separator"]


def tray_click(desktop, pid, label):
    """Clicks a tray menu item the way a tray host does, through the menu's bus interface."""
    name, layout = tray_menu(desktop, pid)
    item = re.search(rf"\((\d+), \{{[^}}]*'label': <'{re.escape(label)}'>", layout).group(1)
    desktop.run(["gdbus", "call", "--session", "--dest", name, "--object-path", MENU_PATH,
                 "--method", "com.canonical.dbusmenu.Event", "--", item, "clicked", "<0>", "0"])


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f)


def log_lines(path):
    """The engine's lines in a host's standard-error copy ("YYYY/MM/DD hh:mm:ss <line>")."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [line.rstrip("\r\n")[20:] for line in f if re.match(r"\d{4}/\d\d/\d\d ", line)]


def window_pid(desktop, window):
    return int(desktop.run(["xdotool", "getwindowpid", window]).stdout.strip())
