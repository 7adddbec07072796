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


def start_wine_host(log_path):
    """vornhall-testhost.exe with its standard error in log_path."""
    with open(log_path, "w", encoding="utf-8") as log:
        return subprocess.Popen(["wine", WINDOWS_TESTHOST], stdout=subprocess.PIPE, stderr=log,
                                text=True)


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
        cls.host = start_wine_host(cls.log)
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
        self.assertIn("notepad_dev_flow", [w["workspace_id"] for w in self.call("GetWorkspaces")])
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
        self.assertNotIn("backup_probe", [w["workspace_id"] for w in self.call("GetWorkspaces")])
        self.script_dialogs(open=winepath("-w", archive))
        self.call("ImportWorkspaces")
        self.assertIn("backup_probe", [w["workspace_id"] for w in self.call("GetWorkspaces")])
        self.assertTrue(os.path.exists(os.path.join(self.config, "workspaces", "backup_probe.json")))

    def test_notepad_is_started_placed_and_ended_by_its_image_name(self):
        self.call("SaveWorkspace", notepad_workspace("notepad_probe"))
        self.activate("notepad_probe")
        window = wait_for(lambda: self.notepad_window(), 30, "Notepad's window")
        expected = (PLACE["x"], PLACE["y"], PLACE["width"], PLACE["height"])
        wait_for(lambda: self.outer_geometry(window) == expected, 20,
                 f"Notepad at {expected}, last {self.outer_geometry(window)}")
        self.assertIsNone(self.call("TeardownActiveWorkspace"))
        wait_for(lambda: not notepad_processes(), 30, "notepad.exe to end")
        wait_for(lambda: not self.notepad_window(), 10, "Notepad's window to close")

    def test_a_hotkey_activates_its_workspace(self):
        document = notepad_workspace("hotkey_probe")
        document["hotkey"] = "Ctrl+Alt+F9"
        document["launch_sequence"] = [{"step": 1, "type": "background_process",
                                        "executable": "cmd.exe", "arguments": ["/c", "exit 0"],
                                        "wait_for_completion": True}]
        document["teardown_sequence"] = []
        self.call("SaveWorkspace", document)
        lines = self.activate("hotkey_probe", trigger=lambda: wait_for(
            lambda: self.press("ctrl+alt+F9"), 10, "the hotkey to be pressed"))
        self.assertTrue(any("hotkey_probe" in line or "Hotkey" in line for line in lines), lines)

    def press(self, keys):
        return subprocess.run(["xdotool", "key", keys], capture_output=True).returncode == 0

    def notepad_window(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Notepad"],
                               capture_output=True, text=True).stdout.split()
        return found[-1] if found else None

    def outer_geometry(self, window):
        info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
        number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
        x, y = number("Absolute upper-left X"), number("Absolute upper-left Y")
        width, height = number("Width"), number("Height")
        extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"],
                                 capture_output=True, text=True).stdout
        values = [int(v) for v in re.findall(r"\d+", extents.split("=")[-1])[:4]]
        left, right, top, bottom = values if len(values) == 4 else (0, 0, 0, 0)
        return (x - left, y - top, width + left + right, height + top + bottom)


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
                             "arguments": [], "window_rules": {"title_match": "notepad", **PLACE}}],
        "teardown_sequence": [{"type": "kill_process", "process_name": "notepad.exe"}],
    }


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
