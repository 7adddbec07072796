"""The real program on a private X desktop: its window, the geometry it saves and restores,
the tray, and the page in the window driven through WebKitWebDriver."""
import os
import re
import shutil
import subprocess
import time
import unittest

from desktop import Desktop, temporary_home, wait_for
from harness import (ARTIFACTS, AUTOMATION_PROGRAM, PROGRAM, read_json, require, tray_click,
                     tray_menu_labels, window_pid, write_json)
from webdriver import WebDriver

SCREEN = (1920, 1080)


class WindowGeometry(unittest.TestCase):
    """First run, the geometry written on close, and its restoration on the next start."""

    def setUp(self):
        require(PROGRAM)
        self.home, self.env = temporary_home()
        self.addCleanup(shutil.rmtree, self.home, True)
        self.state = os.path.join(self.env["XDG_CONFIG_HOME"], "Vornhall", "window_state.json")

    def start(self, desktop):
        log = open(os.path.join(self.home, "stderr.log"), "w+")
        self.addCleanup(log.close)
        program = desktop.start([PROGRAM], env=self.env, stderr=log)
        window = desktop.find_window("Vornhall")
        return program, window, log

    def close(self, desktop, program, window):
        desktop.close(window)
        self.assertEqual(program.wait(30), 0)

    def settled_geometry(self, desktop, window, expected):
        return wait_for(lambda: desktop.geometry(window) == expected and expected, 15,
                        f"window geometry {expected}, have {desktop.geometry(window)}")

    def log_text(self, log):
        log.flush()
        log.seek(0)
        return log.read()

    def test_first_run_is_centred_and_close_saves_the_geometry(self):
        with Desktop(f"{SCREEN[0]}x{SCREEN[1]}") as desktop:
            program, window, log = self.start(desktop)
            self.assertEqual(desktop.title(window), "Vornhall")
            centred = ((SCREEN[0] - 1600) // 2, (SCREEN[1] - 1000) // 2, 1600, 1000)
            self.settled_geometry(desktop, window, centred)
            self.assertTrue(os.path.isdir(os.path.join(self.env["XDG_CONFIG_HOME"], "Vornhall",
                                                       "workspaces")))
            self.assertFalse(os.path.exists(self.state))
            self.close(desktop, program, window)
            self.assertEqual(read_json(self.state),
                             {"x": centred[0], "y": centred[1], "width": 1600, "height": 1000})
            self.assertNotIn("Restored window geometry", self.log_text(log))

    def test_saved_geometry_is_restored_on_the_primary_monitor(self):
        write_json(self.state, {"x": 100, "y": 60, "width": 1200, "height": 800})
        with Desktop(f"{SCREEN[0]}x{SCREEN[1]}") as desktop:
            program, window, log = self.start(desktop)
            self.settled_geometry(desktop, window, (100, 60, 1200, 800))
            wait_for(lambda: "[SYSTEM] Restored window geometry: 1200x800 at (100,60)"
                     in self.log_text(log), 15, "the restore line")
            self.close(desktop, program, window)
            self.assertEqual(read_json(self.state), {"x": 100, "y": 60, "width": 1200, "height": 800})

    def test_geometry_saved_off_the_primary_monitor_is_centred(self):
        # The right edge is exclusive: x equal to the monitor's width is off it.
        write_json(self.state, {"x": SCREEN[0], "y": 0, "width": 1000, "height": 700})
        with Desktop(f"{SCREEN[0]}x{SCREEN[1]}") as desktop:
            program, window, log = self.start(desktop)
            self.settled_geometry(desktop, window,
                                  ((SCREEN[0] - 1000) // 2, (SCREEN[1] - 700) // 2, 1000, 700))
            wait_for(lambda: "[SYSTEM] Reset off-primary window position to primary center. "
                     "Restored size: 1000x700" in self.log_text(log), 15, "the reset line")
            self.close(desktop, program, window)


class PageInTheWindow(unittest.TestCase):
    """The real page in the real window, with the tray, driven through WebKitWebDriver."""

    @classmethod
    def setUpClass(cls):
        require(AUTOMATION_PROGRAM)
        cls.home, env = temporary_home()
        cls.state = os.path.join(env["XDG_CONFIG_HOME"], "Vornhall", "window_state.json")
        cls.desktop = Desktop(f"{SCREEN[0]}x{SCREEN[1]}", tray=True).__enter__()
        try:
            cls.driver = WebDriver(cls.desktop, AUTOMATION_PROGRAM, env)
            cls.pid = window_pid(cls.desktop, cls.desktop.find_window("Vornhall"))
        except BaseException:
            cls.desktop.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.driver.quit()
        finally:
            cls.desktop.__exit__(None, None, None)

    def call(self, operation, *args):
        """Calls a bound operation from the page: ["ok", result] or ["error", message, isError]."""
        return self.driver.run_async(
            "const [operation, args, done] = [arguments[0], arguments[1], arguments[2]];"
            "window.vornhall.App[operation](...args).then((r) => done(['ok', r]),"
            "  (e) => done(['error', e.message, e instanceof Error]));", operation, list(args))

    def test_1_page_starts_in_bridge_mode(self):
        console = self.driver.wait_for_text(
            "terminal-body", "[SYSTEM] Dynamic IPC Event Hook active. Logs from engine will stream live!")
        self.assertNotIn("browser simulator mode", console)
        self.assertEqual(self.driver.run("return location.href"), "app://vornhall/")

    def test_2_bound_calls_round_trip_and_refusals_carry_the_error_text(self):
        self.assertEqual(self.call("SetLocale", "de"), ["ok", None])
        self.assertEqual(self.call("GetLocale"), ["ok", "de"])
        self.assertEqual(self.call("SetLocale", "xx"), ["error", "unsupported locale: xx", True])

    def test_3_tray_menu_is_relabelled_after_set_locale(self):
        self.call("SetLocale", "en")
        english = ["Open", "Manual", "Settings", "---", "Exit"]
        wait_for(lambda: tray_menu_labels(self.desktop, self.pid) == english, 30,
                 f"the English tray menu, have {tray_menu_labels(self.desktop, self.pid)}")
        self.assertEqual(self.call("SetLocale", "de"), ["ok", None])
        german = ["Öffnen", "Handbuch", "Einstellungen", "---", "Beenden"]
        wait_for(lambda: tray_menu_labels(self.desktop, self.pid) == german, 30,
                 f"the German tray menu, have {tray_menu_labels(self.desktop, self.pid)}")

    def test_4_screenshot_shows_the_rendered_page(self):
        self.driver.wait_for_text("terminal-body", "Dynamic IPC Event Hook active")
        os.makedirs(ARTIFACTS, exist_ok=True)
        shot = self.desktop.screenshot(os.path.join(ARTIFACTS, "program.png"))
        # A blank or background-only screen has a handful of colours; the page has hundreds.
        self.assertGreater(self.desktop.colours(shot), 200, shot)

    def test_5_tray_settings_shows_the_settings_tab(self):
        self.driver.wait_for_text("terminal-body", "Dynamic IPC Event Hook active")
        self.assertFalse(self.settings_shown())
        tray_click(self.desktop, self.pid, tray_menu_labels(self.desktop, self.pid)[2])
        wait_for(self.settings_shown, 15, "the settings tab after the tray's Settings")

    def settings_shown(self):
        return self.driver.run(
            "return document.getElementById('tab-settings').classList.contains('active')")

    def test_6_the_manual_opens_offline_from_the_page_and_from_the_tray(self):
        self.driver.wait_for_text("terminal-body", "Dynamic IPC Event Hook active")
        # The title comes from the manual page itself, served from the program's own files.
        self.driver.run("document.getElementById('nav-btn-manual').click()")
        manual = self.desktop.find_window("Vornhall Manual", timeout=30)
        self.desktop.close(manual)
        wait_for(lambda: not self.desktop.run(["xdotool", "search", "--name", "^Vornhall Manual$"])
                 .stdout.strip(), 15, "the manual window to close")
        tray_click(self.desktop, self.pid, tray_menu_labels(self.desktop, self.pid)[1])
        manual = self.desktop.find_window("Vornhall Manual", timeout=30)
        self.desktop.close(manual)
        # The program's own window is still there.
        self.desktop.find_window("Vornhall", timeout=5)

    def test_7_a_download_lands_where_the_save_dialog_says(self):
        self.driver.wait_for_text("terminal-body", "Dynamic IPC Event Hook active")
        target = os.path.join(self.home, "chosen", "console-log.txt")
        os.makedirs(os.path.dirname(target))
        self.driver.run("document.getElementById('btn-download-logs').click()")
        dialog = self.desktop.find_window("Save File", timeout=30)
        # The name field has the focus; a whole path there chooses the folder too.
        self.desktop.run(["xdotool", "windowactivate", "--sync", dialog])
        self.desktop.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"])
        self.desktop.run(["xdotool", "type", "--delay", "20", target])
        self.desktop.run(["xdotool", "key", "Return"])
        self.driver.wait_for_text("terminal-body", f"[SYSTEM] Download saved to {target}", 30)
        with open(target, encoding="utf-8") as f:
            self.assertIn("Dynamic IPC Event Hook active", f.read())

    def test_9_tray_exit_saves_the_geometry_and_ends_the_program(self):
        self.assertFalse(os.path.exists(self.state))
        tray_click(self.desktop, self.pid, tray_menu_labels(self.desktop, self.pid)[-1])
        wait_for(lambda: not os.path.exists(f"/proc/{self.pid}") or
                 open(f"/proc/{self.pid}/stat").read().split(")")[1].split()[0] == "Z",
                 30, "the program to end")
        centred = ((SCREEN[0] - 1600) // 2, (SCREEN[1] - 1000) // 2)
        self.assertEqual(read_json(self.state),
                         {"x": centred[0], "y": centred[1], "width": 1600, "height": 1000})


if __name__ == "__main__":
    unittest.main()
