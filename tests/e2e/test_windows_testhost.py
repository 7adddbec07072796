"""vornhall-testhost.exe, the Windows build's test host, under Wine in the Windows layer (a fresh
prefix on a private Xvfb + openbox desktop): the Linux test host's route tests run against it
unchanged, and the whole program on the Win32 platform: its files under %APPDATA%\\Vornhall,
the language of the Windows user locale, the Windows templates, the library, a backup through
the dialog answers, a hotkey, an activation that starts notepad.exe and places its window, and
the teardown that ends it by image name."""
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import urllib.request

import test_testhost
from desktop import wait_for
from harness import WINDOWS_TESTHOST, log_lines, require

LINE = test_testhost.LINE
INTERNATIONAL = r"HKCU\Control Panel\International"


def wine_prefix():
    if not os.environ.get("WINEPREFIX") or not os.environ.get("DISPLAY"):
        raise unittest.SkipTest("runs in the Windows layer (scripts/layers/30-windows), which "
                                "makes the Wine prefix and its desktop")
    require(WINDOWS_TESTHOST)


def winepath(option, path):
    return subprocess.run(["winepath", option, path], capture_output=True, text=True,
                          check=True).stdout.strip()


def start_wine_host(log_path, env=None):
    """vornhall-testhost.exe with its standard error in log_path."""
    with open(log_path, "w", encoding="utf-8") as log:
        return subprocess.Popen(["wine", WINDOWS_TESTHOST], stdout=subprocess.PIPE, stderr=log,
                                text=True, env={**os.environ, **(env or {})})


def stop_wine_host(host):
    host.terminate()
    try:
        host.wait(10)
    except subprocess.TimeoutExpired:
        host.kill()
        host.wait()


class WindowsTestHost(test_testhost.TestHost):
    """The route tests of the Linux test host, against the Windows build."""

    @classmethod
    def start_host(cls):
        wine_prefix()
        cls.home = tempfile.mkdtemp(prefix="vornhall-wine-")
        return start_wine_host(os.path.join(cls.home, "host.log"))

    @classmethod
    def stop_host(cls):
        stop_wine_host(cls.host)
        shutil.rmtree(cls.home, ignore_errors=True)

    @classmethod
    def host_path(cls, path):
        return winepath("-w", path)


class WindowsWholeProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine_prefix()
        # A German Windows user, and a first start: no configuration yet.
        for name, value in (("LocaleName", "de-DE"), ("Locale", "00000407")):
            subprocess.run(["wine", "reg", "add", INTERNATIONAL, "/v", name, "/d", value, "/f"],
                           check=True, capture_output=True)
        appdata = subprocess.run(["wine", "cmd", "/c", "echo %APPDATA%"], capture_output=True,
                                 text=True, check=True).stdout.strip()
        cls.config = os.path.join(winepath("-u", appdata), "Vornhall")
        shutil.rmtree(cls.config, ignore_errors=True)
        cls.home = tempfile.mkdtemp(prefix="vornhall-wine-")
        cls.log = os.path.join(cls.home, "host.log")
        # Windows reads the user locale from the registry values above; Wine rewrites them from
        # the Unix locale at every start, so the host gets that too.
        cls.host = start_wine_host(cls.log, {"LC_ALL": "de_DE.UTF-8"})
        line = cls.host.stdout.readline()
        match = re.match(r"^vornhall-testhost listening on (http://127\.0\.0\.1:\d+)/\?token=([0-9a-f]{32})\n$",
                         line)
        if not match:
            stop_wine_host(cls.host)
            raise AssertionError(f"unexpected first line {line!r}")
        cls.base, cls.token = match.group(1), match.group(2)
        cls.first_locale = cls.call("GetLocale")

    @classmethod
    def tearDownClass(cls):
        try:
            cls.call("TeardownActiveWorkspace")
        finally:
            stop_wine_host(cls.host)
            cls.host.stdout.close()
            shutil.rmtree(cls.home, ignore_errors=True)

    @classmethod
    def call(cls, operation, *args):
        request = urllib.request.Request(f"{cls.base}/call/{operation}",
                                         data=json.dumps(list(args)).encode(),
                                         headers={"X-Vornhall-Token": cls.token}, method="POST")
        with urllib.request.urlopen(request, timeout=60) as response:
            return json.loads(response.read())["result"]

    def script_dialogs(self, save="", open=""):
        request = urllib.request.Request(f"{self.base}/test/dialogs",
                                         data=json.dumps({"save": save, "open": open}).encode(),
                                         headers={"X-Vornhall-Token": self.token}, method="POST")
        urllib.request.urlopen(request, timeout=30).close()

    def wait_for_line(self, before, prefixes, what):
        return wait_for(lambda: next((line for line in log_lines(self.log)[before:]
                                      if line.startswith(prefixes)), None), 60, what)

    def activate(self, workspace_id, trigger=None):
        """Activates (through the call, or the trigger given) and gives the engine's verdict."""
        before = len(log_lines(self.log))
        if trigger:
            trigger()
        else:
            self.assertIsNone(self.call("ActivateWorkspace", workspace_id))
        verdict = self.wait_for_line(before, ("[SUCCESS] Workspace is fully active",
                                              "[ERROR] Activation failed"),
                                     f"{workspace_id} to activate")
        self.assertTrue(verdict.startswith("[SUCCESS]"), "\n".join(log_lines(self.log)[before:]))
        return log_lines(self.log)[before:]

    def test_a_first_start_speaks_the_language_of_the_windows_user_and_keeps_files_in_appdata(self):
        self.assertEqual(self.first_locale, "de")
        settings = wait_for(lambda: os.path.exists(os.path.join(self.config, "settings.json")),
                            10, "settings.json under %APPDATA%\\Vornhall")
        self.assertTrue(settings)
        with open(os.path.join(self.config, "settings.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["locale"], "de")
        self.assertEqual(self.call("GetAppInfo")["platform"], "windows")

    def test_the_windows_templates_are_offered_and_install_into_the_library(self):
        templates = self.call("GetTemplates")
        self.assertEqual([t["id"] for t in templates], WINDOWS_TEMPLATES)
        self.assertIsNone(self.call("InstallTemplate", "notepad_dev_flow"))
        self.assertIn("notepad_dev_flow", [w["workspace_id"] for w in (self.call("GetWorkspaces") or [])])
        self.assertTrue(os.path.exists(os.path.join(self.config, "workspaces",
                                                    "notepad_dev_flow.json")))

    def test_a_backup_goes_out_and_comes_back_through_the_dialogs(self):
        self.call("SaveWorkspace", notepad_workspace("backup_probe"))
        archive = os.path.join(self.home, "backup.zip")
        self.script_dialogs(save=winepath("-w", archive))
        self.assertIsNone(self.call("ExportWorkspaces"))
        with open(archive, "rb") as f:
            self.assertEqual(f.read(2), b"PK")
        self.assertIsNone(self.call("DeleteWorkspace", "backup_probe"))
        self.assertNotIn("backup_probe", [w["workspace_id"] for w in (self.call("GetWorkspaces") or [])])
        self.script_dialogs(open=winepath("-w", archive))
        self.call("ImportWorkspaces")
        self.assertIn("backup_probe", [w["workspace_id"] for w in (self.call("GetWorkspaces") or [])])
        self.assertTrue(os.path.exists(os.path.join(self.config, "workspaces", "backup_probe.json")))

    def test_notepad_is_started_placed_and_ended_by_its_image_name(self):
        self.call("SaveWorkspace", notepad_workspace("notepad_probe"))
        self.activate("notepad_probe")
        # Wine shows a window's client area as the X window, inside the frame openbox draws:
        # the placed window rectangle holds it, less Wine's own border and caption.
        window = wait_for(notepad_window, 30, "Notepad's window")
        wait_for(lambda: placed_within(x_geometry(window), PLACE), 20,
                 f"Notepad's client area within {PLACE}, last {x_geometry(window)}")
        self.assertIsNone(self.call("TeardownActiveWorkspace"))
        wait_for(lambda: not notepad_processes(), 30, "notepad.exe to end")

    def test_a_hotkey_is_registered_with_windows(self):
        document = notepad_workspace("hotkey_probe")
        document["hotkey"] = "Ctrl+Alt+F9"
        before = len(log_lines(self.log))
        self.call("SaveWorkspace", document)
        line = self.wait_for_line(before, ("[SYSTEM] Updated hotkey", "[ERROR] Failed to register"),
                                  "the hotkey's registration")
        self.assertEqual(line, "[SYSTEM] Updated hotkey Ctrl+Alt+F9 for hotkey_probe")
        # On Windows a press anywhere then activates the workspace. Under Wine a press from
        # another process (xdotool on the X server, or SendInput in a second Wine program) does
        # not reach the registration, so the press is not made here; the press inside the
        # registering process is covered by tests/windows/hotkeys.

PLACE = {"monitor": 1, "x": 200, "y": 150, "width": 700, "height": 500}
WINDOWS_TEMPLATES = ["notepad_dev_flow", "cold_war_bnet", "battlefield_ea", "gears_of_war_xbox",
                     "steam_descendant", "quillpad_docker_flow", "check_operations_terminal",
                     "vornhall_ide", "kiro_ide", "vmware_workstation_fedora", "wsl_go_ubuntu",
                     "wsl_go_tolv", "proj_alpha_backend"]


def notepad_workspace(workspace_id):
    return {
        "workspace_id": workspace_id,
        "name": workspace_id,
        "hotkey": "",
        "launch_sequence": [{"step": 1, "type": "application", "executable": "notepad.exe",
                             "arguments": [], "window_rules": {"title_match": "", **PLACE}}],
        "teardown_sequence": [{"type": "kill_process", "process_name": "notepad.exe"}],
    }


def notepad_window():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "notepad"],
                           capture_output=True, text=True).stdout.split()
    return found[-1] if found else None


def x_geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
    return (number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height"))


def placed_within(client, place, border=8, caption=40):
    """A client area (x, y, width, height) that a window placed at `place` has."""
    x, y, width, height = client
    return (place["x"] <= x <= place["x"] + border and place["y"] <= y <= place["y"] + caption
            and place["width"] - 2 * border <= width <= place["width"]
            and place["height"] - caption - border <= height <= place["height"])


def notepad_processes():
    """Wine's processes carry their Windows image name as their command."""
    names = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm", encoding="utf-8") as f:
                names.append(f.read().strip())
        except OSError:
            pass
    return [name for name in names if name.lower() == "notepad.exe"]


if __name__ == "__main__":
    unittest.main()
