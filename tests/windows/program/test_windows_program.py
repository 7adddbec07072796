"""vornhall.exe and its setup program under Wine, run by scripts/layers/30-windows in its prefix
and on its desktop: the page address on standard output, the tray menu as the program reads it
back from the menu it built, the page answering there (also in Debian's Chromium), a second start
handing its command line over, Exit saving the geometry; then a silent install and uninstall."""
import glob
import http.client
import json
import os
import queue
import re
import shutil
import struct
import subprocess
import threading
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
BUILD = os.environ.get("VORNHALL_MINGW_BUILD", os.path.join(ROOT, "build", "mingw"))
PROGRAM = os.path.join(BUILD, "app", "windows", "vornhall.exe")
TRAY_COMMAND = os.path.join(BUILD, "tests", "windows", "vornhall-tray-command.exe")
PAGE_IN_CHROMIUM = os.path.join(ROOT, "tests", "windows", "program", "page_in_chromium.mjs")

ADDRESS = re.compile(r"^vornhall listening on (http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32}))\n$")
GERMAN = "tray menu: Öffnen | Handbuch | Einstellungen | - | Beenden"
ENGLISH = "tray menu: Open | Manual | Settings | - | Exit"


def wine_folder(variable):
    """A folder of the prefix's user (%APPDATA%, %LOCALAPPDATA%) as a Linux path."""
    windows = subprocess.run(["wine", "cmd", "/c", "echo", f"%{variable}%"], capture_output=True,
                             text=True, timeout=60).stdout.strip()
    return subprocess.run(["winepath", "-u", windows], capture_output=True, text=True,
                          timeout=60).stdout.strip()


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        json.dump(value, file, indent=4)


class Lines:
    """The program's standard output, line by line, read on a thread of its own."""

    def __init__(self, stream):
        self.queue = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in iter(stream.readline, b""):
            self.queue.put(line.decode("utf-8"))

    def next(self, timeout=60):
        line = self.queue.get(timeout=timeout)
        self.seen.append(line)
        return line

    def wait_for(self, text, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            try:
                line = self.next(max(remaining, 0.01))
            except queue.Empty:
                raise AssertionError(f"no line {text!r} within {timeout}s; seen {self.seen}")
            if line.rstrip("\n") == text:
                return


class WindowsProgram(unittest.TestCase):
    """One program for the whole class, started in German with a saved geometry; the tests run in
    name order."""

    @classmethod
    def setUpClass(cls):
        for path in (PROGRAM, TRAY_COMMAND):
            if not os.path.isfile(path):
                raise AssertionError(f"{path} is not built (cmake --build --preset mingw)")
        cls.config = os.path.join(wine_folder("APPDATA"), "Vornhall")
        shutil.rmtree(cls.config, ignore_errors=True)
        write_json(os.path.join(cls.config, "settings.json"), {"locale": "de"})
        cls.saved = {"x": 120, "y": 60, "width": 1200, "height": 800}
        cls.state = os.path.join(cls.config, "window_state.json")
        write_json(cls.state, cls.saved)
        cls.program = subprocess.Popen(["wine", PROGRAM, "--no-browser"], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL)
        cls.lines = Lines(cls.program.stdout)
        first = cls.lines.next(timeout=90)
        match = ADDRESS.match(first)
        if not match:
            cls.tearDownClass()
            raise AssertionError(f"unexpected first line {first!r}")
        cls.address, cls.port, cls.token = match.group(1), int(match.group(2)), match.group(3)

    @classmethod
    def tearDownClass(cls):
        if cls.program.poll() is None:
            cls.program.kill()
            cls.program.wait()

    def request(self, method, path, body=None, token=True):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        headers = {"X-Vornhall-Token": self.token} if token else {}
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        content = response.read()
        connection.close()
        return response.status, content

    def call(self, operation, *args):
        status, content = self.request("POST", f"/call/{operation}", json.dumps(list(args)))
        return status, json.loads(content)

    def tray(self, item):
        subprocess.run(["wine", TRAY_COMMAND, item], check=True, timeout=60)

    def test_1_opens_the_page_window_and_reads_its_tray_menu_in_german(self):
        # The start opens the page window on its address (here: prints it).
        self.lines.wait_for(f"page window: {self.address}")
        self.lines.wait_for(GERMAN)

    def test_2_the_page_answers_on_that_address(self):
        status, page = self.request("GET", f"/?token={self.token}", token=False)
        self.assertEqual(status, 200)
        self.assertIn(b"<html", page.lower())
        self.assertEqual(self.request("GET", "/", token=False)[0], 401)
        status, answer = self.call("GetAppInfo")
        self.assertEqual(status, 200)
        self.assertEqual(answer["result"]["version"], "1.2.2")
        self.assertEqual(answer["result"]["platform"], "windows")
        # The page sits in a browser window with a title bar of its own: it hides its buttons.
        self.assertIs(answer["result"]["window_title_bar"], True)

    def test_2_the_manual_needs_no_token_and_no_cookie_is_ever_set(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        connection.request("GET", f"/?token={self.token}")
        page = connection.getresponse()
        page.read()
        self.assertEqual(page.status, 200)
        # Cookies ignore ports: a cookie would reach every other server on 127.0.0.1.
        self.assertIsNone(page.getheader("Set-Cookie"))
        connection.close()
        status, manual = self.request("GET", "/manual.html", token=False)
        self.assertEqual(status, 200)
        self.assertIn(b"<html", manual.lower())
        for method, path in [("GET", "/"), ("GET", "/events"), ("POST", "/call/GetAppInfo")]:
            self.assertEqual(self.request(method, path, token=False)[0], 401, path)

    def test_3_a_language_change_relabels_the_tray_menu(self):
        self.assertEqual(self.call("SetLocale", "en"), (200, {"result": None}))
        self.lines.wait_for(ENGLISH)

    def test_4_the_page_in_chromium_runs_in_bridge_mode_and_its_calls_reach_the_program(self):
        run = subprocess.run(["node", PAGE_IN_CHROMIUM, self.address], capture_output=True,
                             text=True, timeout=150)
        self.assertEqual(run.returncode, 0, run.stderr)
        report = json.loads(run.stdout.strip().splitlines()[-1])
        self.assertTrue(report["bridge"])
        self.assertIn("Dynamic IPC Event Hook active", report["console"])
        self.assertNotIn("browser simulator mode", report["console"])
        self.assertEqual(report["appInfo"][0], "ok")
        self.assertEqual(report["appInfo"][1]["version"], "1.2.2")
        self.assertEqual(report["refused"], ["error", "unsupported locale: xx"])
        # The page's own call changed the program's language: the tray follows.
        self.assertEqual(report["setLocale"], ["ok", None])
        self.lines.wait_for(GERMAN)

    def test_5_a_second_start_hands_over_and_gets_the_answer(self):
        second = subprocess.run(["wine", PROGRAM, "--no-browser"], capture_output=True,
                                timeout=90)
        self.assertEqual(second.returncode, 0, second.stderr)
        # The running program shows its window again; no second program serves a page.
        self.lines.wait_for(f"page window: {self.address}")
        listed = subprocess.run(["wine", PROGRAM, "list", "--json"], capture_output=True,
                                text=True, timeout=90)
        self.assertEqual((listed.returncode, json.loads(listed.stdout)),
                         (0, {"active": None, "workspaces": []}))
        refused = subprocess.run(["wine", PROGRAM, "activate", "no-such-workspace"],
                                 capture_output=True, text=True, timeout=90)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("no-such-workspace", refused.stderr)
        self.assertIsNone(self.program.poll())

    def test_6_settings_shows_the_window_and_sends_the_page_to_its_settings(self):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=60)
        connection.request("GET", f"/events?token={self.token}")
        events = connection.getresponse()
        self.assertEqual(events.status, 200)
        self.tray("settings")
        # No window is open (no browser here): a new one opens on the page's Settings.
        self.lines.wait_for(f"page window: {self.address}#settings")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            line = events.fp.readline().decode("utf-8")
            if line.startswith("data:") and json.loads(line[5:])["event"] == "open_settings":
                break
        else:
            self.fail("no open_settings event")
        connection.close()

    def test_7_exit_ends_the_program_with_its_geometry_written(self):
        before = os.stat(self.state).st_mtime_ns
        os.utime(self.state, ns=(before - 10**9, before - 10**9))
        self.tray("exit")
        self.assertEqual(self.program.wait(timeout=60), 0)
        with open(self.state, encoding="utf-8") as file:
            self.assertEqual(json.load(file), self.saved)
        self.assertGreater(os.stat(self.state).st_mtime_ns, before - 10**9)
        # Exit chosen again finds no tray: the icon went with the program.
        self.assertNotEqual(subprocess.run(["wine", TRAY_COMMAND, "exit"], timeout=60).returncode, 0)


def wait_for_address(program):
    """The first line of a program started with --no-browser: its page address."""
    first = Lines(program.stdout).next(timeout=90)
    if not ADDRESS.match(first):
        program.kill()
        raise AssertionError(f"unexpected first line {first!r}")


class Quit(unittest.TestCase):
    def test_quit_without_a_running_program_ends_at_once(self):
        quitting = subprocess.run(["wine", PROGRAM, "--quit"], capture_output=True, text=True,
                                  timeout=90)
        self.assertEqual((quitting.returncode, quitting.stderr), (0, ""))


class Installer(unittest.TestCase):
    def test_installs_per_user_and_uninstalls_keeping_the_workspaces(self):
        setups = glob.glob(os.path.join(BUILD, "vornhall-setup-*.exe"))
        self.assertEqual(len(setups), 1, "the setup program is not built (target installer)")
        local, roaming = wine_folder("LOCALAPPDATA"), wine_folder("APPDATA")
        folder = os.path.join(local, "Programs", "Vornhall")
        shortcut = os.path.join(roaming, "Microsoft", "Windows", "Start Menu", "Programs",
                                "Vornhall.lnk")
        workspace = os.path.join(roaming, "Vornhall", "workspaces", "kept.json")
        write_json(workspace, {"id": "kept"})

        subprocess.run(["wine", setups[0], "/S"], check=True, timeout=120)
        for path in ("vornhall.exe", "uninstall.exe"):
            self.assertTrue(os.path.isfile(os.path.join(folder, path)), path)
        self.assertTrue(os.path.isfile(shortcut))
        installed = subprocess.run(["wine", os.path.join(folder, "vornhall.exe"), "--version"],
                                   capture_output=True, text=True, timeout=90)
        self.assertTrue(installed.stdout.startswith("vornhall 1.2.2"), installed.stdout)

        # An upgrade while the program runs (tray and all): the setup program asks it to end,
        # waits, and replaces the executable it held.
        running = self.start_installed(folder)
        subprocess.run(["wine", setups[0], "/S"], check=True, timeout=180)
        self.assertEqual(running.wait(timeout=60), 0)
        self.assertTrue(os.path.isfile(os.path.join(folder, "vornhall.exe")))

        # The uninstaller copies itself aside and returns at once; its copy does the work, and
        # first ends the running program.
        running = self.start_installed(folder)
        subprocess.run(["wine", os.path.join(folder, "uninstall.exe"), "/S"], check=True,
                       timeout=120)
        deadline = time.monotonic() + 60
        while os.path.exists(folder) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertFalse(os.path.exists(folder))
        self.assertFalse(os.path.exists(shortcut))
        self.assertTrue(os.path.isfile(workspace))
        self.assertEqual(running.wait(timeout=60), 0)

    def start_installed(self, folder):
        program = subprocess.Popen(["wine", os.path.join(folder, "vornhall.exe"), "--no-browser"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(program.stdout.close)
        self.addCleanup(lambda: program.poll() is None and (program.kill(), program.wait()))
        wait_for_address(program)
        return program

    def test_the_icon_carries_every_size_from_16_to_256_pixels(self):
        with open(os.path.join(ROOT, "packaging", "windows", "vornhall.ico"), "rb") as file:
            icon = file.read()
        reserved, kind, count = struct.unpack("<HHH", icon[:6])
        self.assertEqual((reserved, kind), (0, 1))
        sizes = set()
        for i in range(count):
            width, height = icon[6 + 16 * i], icon[7 + 16 * i]
            sizes.add((width or 256, height or 256))
        for size in (16, 24, 32, 48, 64, 128, 256):
            self.assertIn((size, size), sizes)


if __name__ == "__main__":
    unittest.main()
