"""Every Linux template, installed and activated through vornhall-testhost on a three-monitor
desktop, with stand-ins for the programs it runs (on PATH) and for the address handler
(xdg-open): each activation ends in success and each window lands where its rules say. Also the
notice a Wayland session gets at start."""
import json
import os
import re
import shutil
import stat
import subprocess
import tempfile
import time
import unittest
import urllib.error
import urllib.request

from desktop import Desktop, temporary_home, wait_for
from harness import BUILD, TESTHOST, log_lines, require

WINDOW = os.path.join(BUILD, "tests", "x11", "vornhall-test-window")
LINE = re.compile(r"^vornhall-testhost listening on (http://127\.0\.0\.1:\d+)/\?token=([0-9a-f]{32})\n$")
# The test desktop of the x11 layer: LEFT, then the primary MAIN, then RIGHT. Monitor 1 is the
# primary, then by left edge: 2 is LEFT, 3 is RIGHT.
MONITORS = (("LEFT", 0, 0, 1920, 1080, False), ("MAIN", 1920, 0, 2560, 1440, True),
            ("RIGHT", 4480, 0, 880, 1440, False))
NUMBERED = [MONITORS[1], MONITORS[0], MONITORS[2]]


def fitted_onto(monitor, rules):
    """The outer rectangle a window of these rules gets: the rules' rectangle on its monitor,
    cut to the monitor's size and moved back onto it where it would reach past it (a template
    written for an ultrawide screen)."""
    def axis(start, room, offset, length):
        length = min(length, room)
        return min(max(start + offset, start), start + room - length), length
    x, width = axis(monitor[1], monitor[3], rules["x"], rules["width"])
    y, height = axis(monitor[2], monitor[4], rules["y"], rules["height"])
    return (x, y, width, height)


WAYLAND_LINE = ("[SYSTEM] Wayland session: windows are placed through X11 (XWayland), so only X11 "
                "(XWayland) windows can be placed; windows of native Wayland programs stay where "
                "the compositor puts them. To have a native Wayland program's window placed, run "
                "Vornhall in sway, KDE Plasma or GNOME with Vornhall's Shell extension enabled, "
                "start the program under XWayland (GDK_BACKEND=x11 for GTK, QT_QPA_PLATFORM=xcb "
                "for Qt, --ozone-platform=x11 for Electron), or log in to an X11 session. "
                "Launching, health checks and teardown work for every program.")

# A window opens small in a corner, so every placement shows.
def window_command(title):
    return f'exec "{WINDOW}" --title "{title}" --x 5 --y 5 --width 300 --height 200'


STAND_INS = {
    "gnome-text-editor": window_command("Untitled Document 1 - Text Editor"),
    "code": window_command("$(basename \"$1\") - Visual Studio Code"),
    "kiro": window_command("$(basename \"$1\") - Kiro"),
    "vmware": window_command("Fedora 64-bit - VMware Workstation"),
    # Debian's terminal interface: -T TITLE -e COMMAND...
    "x-terminal-emulator": '[ "$1" = -T ] || exit 2\n' + window_command("$2"),
    # The address handler: records each address; a Steam address starts "the game".
    "xdg-open": 'printf "%s\\n" "$1" >> "$RECORD/opened"\n'
                'case "$1" in steam://*) "' + WINDOW + '" --title "The First Descendant" '
                '--x 5 --y 5 --width 300 --height 200 >/dev/null 2>&1 & ;; esac\nexit 0',
    "docker": 'printf "%s\\n" "$*" >> "$RECORD/docker"',
    "git": 'printf "%s\\n" "$*" >> "$RECORD/git"',
    "vmrun": 'printf "%s\\n" "$*" >> "$RECORD/vmrun"',
}


def write_stand_ins(folder):
    os.makedirs(folder)
    for name, body in STAND_INS.items():
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, stat.S_IRWXU)


def start_host(desktop, env):
    log = tempfile.NamedTemporaryFile(prefix="vornhall-host-", suffix=".log", delete=False)
    host = desktop.start([TESTHOST], env=env, stdout=subprocess.PIPE, stderr=log, text=True)
    log.close()  # the host writes its own copy
    match = LINE.match(host.stdout.readline())
    if not match:
        raise AssertionError("the test host did not start")
    return host, match.group(1), match.group(2), log.name


def call(base, token, operation, *args):
    request = urllib.request.Request(f"{base}/call/{operation}", data=json.dumps(list(args)).encode(),
                                     headers={"X-Vornhall-Token": token}, method="POST")
    try:
        with urllib.request.urlopen(request, timeout=60) as response:
            return json.loads(response.read())["result"]
    except urllib.error.HTTPError as error:
        raise AssertionError(f"{operation} answered {error.code}: {error.read().decode()}") from None


class LinuxTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(TESTHOST)
        require(WINDOW)
        cls.home, env = temporary_home()
        cls.record = os.path.join(cls.home, "record")
        os.makedirs(cls.record)
        for folder in ("Programming/Vornhall", "Programming/Quillpad", "Programming/tolv",
                       "Developer/Projects/alpha"):
            os.makedirs(os.path.join(cls.home, folder))
        write_stand_ins(os.path.join(cls.home, "bin"))
        env.update({"PATH": os.path.join(cls.home, "bin") + ":" + os.environ["PATH"],
                    "RECORD": cls.record})
        cls.desktop = Desktop(size="5360x1440", monitors=MONITORS).__enter__()
        try:
            cls.host, cls.base, cls.token, cls.log = start_host(cls.desktop, env)
        except Exception:
            cls.desktop.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            call(cls.base, cls.token, "TeardownActiveWorkspace")
        finally:
            cls.desktop.__exit__(None, None, None)
            cls.host.stdout.close()
            os.unlink(cls.log)
            shutil.rmtree(cls.home, ignore_errors=True)

    def outer_geometry(self, window):
        x, y, width, height = self.desktop.geometry(window)
        extents = self.desktop.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", extents.split("=")[-1])[:4])
        return (x - left, y - top, width + left + right, height + top + bottom)

    def visible_window(self, title_part):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", re.escape(title_part)])
        ids = out.stdout.split()
        return ids[-1] if ids else None

    def activate(self, workspace_id):
        """Activates and waits for the engine's verdict; the lines the activation logged."""
        before = len(log_lines(self.log))
        self.assertIsNone(call(self.base, self.token, "ActivateWorkspace", workspace_id))
        verdict = wait_for(lambda: next(
            (line for line in log_lines(self.log)[before:]
             if line.startswith("[SUCCESS] Workspace is fully active") or
             line.startswith("[ERROR] Activation failed")), None), 60, f"{workspace_id} to activate")
        lines = log_lines(self.log)[before:]
        self.assertTrue(verdict.startswith("[SUCCESS]"), "\n".join(lines))
        return lines

    def test_every_linux_template_activates_and_places_its_windows(self):
        templates = call(self.base, self.token, "GetTemplates")
        self.assertEqual([t["id"] for t in templates], [
            "notepad_dev_flow", "steam_descendant", "quillpad_docker_flow",
            "check_operations_terminal", "vornhall_ide", "kiro_ide", "vmware_workstation_fedora",
            "wsl_go_ubuntu", "wsl_go_tolv", "proj_alpha_backend"])
        for template in templates:
            with self.subTest(template=template["id"]):
                document = json.loads(template["content"])
                self.assertIsNone(call(self.base, self.token, "InstallTemplate", template["id"]))
                self.activate(document["workspace_id"])
                for step in document["launch_sequence"]:
                    rules = step.get("window_rules")
                    if not rules:
                        continue
                    # The starter's editor is matched by its process; its stand-in's title tells it.
                    title = rules["title_match"] or "Text Editor"
                    monitor = NUMBERED[rules["monitor"] - 1]
                    expected = fitted_onto(monitor, rules)
                    window = wait_for(lambda: self.visible_window(title), 20, f"a window {title!r}")
                    wait_for(lambda: self.outer_geometry(window) == expected, 20,
                             f"{title!r} at {expected}, last {self.outer_geometry(window)}")

        with open(os.path.join(self.record, "opened"), encoding="utf-8") as f:
            opened = f.read().split()
        self.assertIn("steam://rungameid/2074920", opened)
        self.assertIn("http://localhost:3024", opened)
        self.assertIn("http://localhost:8080/health", opened)
        with open(os.path.join(self.record, "docker"), encoding="utf-8") as f:
            self.assertIn("compose -f " + os.path.join(self.home, "config", "Vornhall",
                                                      "quillpad-compose.yml") + " up -d", f.read())

    def test_a_missing_program_is_named_with_how_to_install_it(self):
        call(self.base, self.token, "InstallTemplate", "kiro_ide")
        os.rename(os.path.join(self.home, "bin", "kiro"), os.path.join(self.home, "kiro.away"))
        try:
            before = len(log_lines(self.log))
            call(self.base, self.token, "ActivateWorkspace", "kiro_ide")
            failure = wait_for(lambda: next((line for line in log_lines(self.log)[before:]
                                             if line.startswith("[ERROR] Activation failed")), None),
                               60, "the activation to fail")
        finally:
            os.rename(os.path.join(self.home, "kiro.away"), os.path.join(self.home, "bin", "kiro"))
        self.assertIn('exec: "kiro": executable file not found in $PATH (install the Kiro IDE and '
                      'put its kiro command on PATH)', failure)


class WaylandNotice(unittest.TestCase):
    def test_a_wayland_session_is_told_once_which_windows_can_be_placed(self):
        require(TESTHOST)
        home, env = temporary_home()
        with Desktop() as desktop:
            for wayland in ({"WAYLAND_DISPLAY": "wayland-0"}, {"XDG_SESSION_TYPE": "wayland"}, {}):
                host, _, _, log = start_host(desktop, {**env, **wayland})
                try:
                    wait_for(lambda: any("core engine connected" in line for line in log_lines(log)),
                             30, "the start-up lines")
                    time.sleep(0.5)
                    notices = [line for line in log_lines(log) if "Wayland" in line]
                finally:
                    host.terminate()
                    host.wait(10)
                    host.stdout.close()
                    os.unlink(log)
                self.assertEqual(notices, [WAYLAND_LINE] if wayland else [], wayland)
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
