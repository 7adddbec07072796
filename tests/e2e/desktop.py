"""A private X desktop for whole-program tests: Xvfb, a session bus, openbox and, if asked, a
tray host (trayer). Also the few X queries the tests need (xdotool, xwininfo, import)."""
import os
import re
import subprocess
import tempfile
import time


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"timed out after {timeout}s waiting for {what}")


class Desktop:
    def __init__(self, size="1920x1080", tray=False, monitors=()):
        self.size = size
        self.tray = tray
        # (name, x, y, width, height, primary) each, defined before the window manager starts.
        self.monitors = monitors
        self.processes = []
        self.env = dict(os.environ)

    def __enter__(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
             "-noreset", "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise AssertionError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        self.env.pop("WAYLAND_DISPLAY", None)
        wait_for(lambda: self.run(["xdpyinfo"]).returncode == 0, 10, "the X server")
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], capture_output=True, text=True, check=True)
        address, pid = bus.stdout.split()[:2]
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.bus_pid = int(pid)
        for name, x, y, width, height, primary in self.monitors:
            geometry = f"{width}/{width * 254 // 960}x{height}/{height * 254 // 960}+{x}+{y}"
            self.run(["xrandr", "--setmonitor", ("*" if primary else "") + name, geometry,
                      "screen" if primary else "none"])
        self.start(["openbox"])
        wait_for(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout,
                 10, "openbox")
        if self.tray:
            self.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                        "--width", "120", "--height", "32", "--transparent", "false"])
            wait_for(lambda: "window id" in self.run(
                ["xprop", "-root", "-notype", "0c", " $0\n", "_NET_SYSTEM_TRAY_S0"]).stdout
                or self.tray_owner(), 10, "the tray host")
        return self

    def tray_owner(self):
        return self.run(["xdotool", "search", "--class", "trayer"]).stdout.strip()

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        try:
            os.kill(self.bus_pid, 15)
        except (AttributeError, ProcessLookupError):
            pass

    def start(self, command, env=None, **kwargs):
        process = subprocess.Popen(command, env={**self.env, **(env or {})},
                                   stdout=kwargs.pop("stdout", subprocess.DEVNULL),
                                   stderr=kwargs.pop("stderr", subprocess.DEVNULL), **kwargs)
        self.processes.append(process)
        return process

    def run(self, command, env=None):
        return subprocess.run(command, env={**self.env, **(env or {})}, capture_output=True,
                              text=True)

    def find_window(self, title, timeout=60):
        def search():
            out = self.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"])
            ids = out.stdout.split()
            return ids[0] if ids else None
        return wait_for(search, timeout, f"a window titled {title!r}")

    def geometry(self, window):
        info = self.run(["xwininfo", "-id", window]).stdout
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        return (number("Absolute upper-left X"), number("Absolute upper-left Y"),
                number("Width"), number("Height"))

    def title(self, window):
        return self.run(["xdotool", "getwindowname", window]).stdout.strip()

    def close(self, window):
        """Closes the window the way a user does: the window manager's close (Alt+F4)."""
        self.run(["xdotool", "windowactivate", "--sync", window, "key", "alt+F4"])

    def screenshot(self, path):
        result = self.run(["import", "-window", "root", path])
        if result.returncode != 0:
            raise AssertionError("import failed: " + result.stderr)
        return path

    def colours(self, path):
        return int(self.run(["identify", "-format", "%k", path]).stdout.strip() or 0)


def temporary_home():
    """A HOME and XDG_CONFIG_HOME of its own, so tests never touch the user's configuration."""
    home = tempfile.mkdtemp(prefix="vornhall-e2e-")
    config = os.path.join(home, "config")
    os.makedirs(config)
    return home, {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_RUNTIME_DIR": home,
                  "LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}
