"""The program's window as a Linux user handles it: saved geometry with the primary monitor in
the middle of three, resizing the frameless window from its edges and corners, and a tray that
appears when the tray host starts after the program."""
import os
import time
import shutil
import unittest

from desktop import Desktop, temporary_home, wait_for
from harness import PROGRAM, read_json, require, tray_menu_labels, window_pid, write_json

# Left, primary in the middle, right: the primary's screen position is not the origin.
THREE_MONITORS = [("left", 0, 0, 1280, 1024, False),
                  ("middle", 1280, 0, 1920, 1080, True),
                  ("right", 3200, 0, 1280, 1024, False)]
THREE_MONITOR_SCREEN = "4480x1080"


class ProgramWindow(unittest.TestCase):
    def setUp(self):
        require(PROGRAM)
        self.home, self.env = temporary_home()
        self.addCleanup(shutil.rmtree, self.home, True)
        self.state = os.path.join(self.env["XDG_CONFIG_HOME"], "Vornhall", "window_state.json")

    def start(self, desktop):
        self.log = open(os.path.join(self.home, "stderr.log"), "w+")
        self.addCleanup(self.log.close)
        program = desktop.start([PROGRAM], env=self.env, stderr=self.log)
        return program, desktop.find_window("Vornhall")

    def log_text(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()

    def settled(self, desktop, window, expected):
        wait_for(lambda: desktop.geometry(window) == expected, 15,
                 f"window geometry {expected}, have {desktop.geometry(window)}")
        return expected

    def close(self, desktop, program, window):
        desktop.close(window)
        self.assertEqual(program.wait(30), 0)


class GeometryWithThePrimaryInTheMiddle(ProgramWindow):
    def test_a_position_on_the_primary_is_restored_where_it_was_saved(self):
        saved = {"x": 1380, "y": 60, "width": 1200, "height": 800}
        write_json(self.state, saved)
        with Desktop(THREE_MONITOR_SCREEN, monitors=THREE_MONITORS) as desktop:
            program, window = self.start(desktop)
            self.settled(desktop, window, (1380, 60, 1200, 800))
            wait_for(lambda: "[SYSTEM] Restored window geometry: 1200x800 at (1380,60)"
                     in self.log_text(), 15, "the restore line")
            self.close(desktop, program, window)
        # Saved again as it was found: the next start puts it in the same place.
        self.assertEqual(read_json(self.state), saved)

    def test_a_position_on_the_left_monitor_is_centred_on_the_primary(self):
        write_json(self.state, {"x": 100, "y": 60, "width": 1000, "height": 700})
        with Desktop(THREE_MONITOR_SCREEN, monitors=THREE_MONITORS) as desktop:
            program, window = self.start(desktop)
            self.settled(desktop, window, (1280 + (1920 - 1000) // 2, (1080 - 700) // 2, 1000, 700))
            wait_for(lambda: "Reset off-primary window position to primary center" in self.log_text(),
                     15, "the reset line")
            self.close(desktop, program, window)

    def test_the_first_run_is_centred_on_the_primary_and_saved_there(self):
        with Desktop(THREE_MONITOR_SCREEN, monitors=THREE_MONITORS) as desktop:
            program, window = self.start(desktop)
            centred = (1280 + (1920 - 1600) // 2, (1080 - 1000) // 2, 1600, 1000)
            self.settled(desktop, window, centred)
            self.close(desktop, program, window)
        self.assertEqual(read_json(self.state),
                         {"x": centred[0], "y": centred[1], "width": 1600, "height": 1000})


class ResizingFromTheEdges(ProgramWindow):
    def drag(self, desktop, start, by):
        desktop.run(["xdotool", "mousemove", "--sync", str(start[0]), str(start[1])])
        desktop.run(["xdotool", "mousedown", "1"])
        # The window manager takes over the pointer once the program asks it to: give it the
        # moment a hand would, then move in two steps.
        time.sleep(0.2)
        desktop.run(["xdotool", "mousemove_relative", "--", str(by[0] // 2), str(by[1] // 2)])
        desktop.run(["xdotool", "mousemove_relative", "--", str(by[0] - by[0] // 2),
                     str(by[1] - by[1] // 2)])
        desktop.run(["xdotool", "mouseup", "1"])

    def changed(self, desktop, window, geometry):
        try:
            wait_for(lambda: desktop.geometry(window) != geometry, 3, "a change of geometry")
            return True
        except AssertionError:
            return False

    def test_every_edge_and_corner_resizes_the_window(self):
        write_json(self.state, {"x": 300, "y": 200, "width": 1200, "height": 700})
        with Desktop("1920x1080") as desktop:
            program, window = self.start(desktop)
            geometry = self.settled(desktop, window, (300, 200, 1200, 700))
            # (grab point inside the window, drag, how x, y, width and height change)
            cases = [
                ("south-east", lambda x, y, w, h: (x + w - 2, y + h - 2), (-70, -20),
                 (0, 0, -70, -20)),
                ("east", lambda x, y, w, h: (x + w - 2, y + h // 2), (60, 0), (0, 0, 60, 0)),
                ("west", lambda x, y, w, h: (x + 1, y + h // 2), (-40, 0), (-40, 0, 40, 0)),
                ("south", lambda x, y, w, h: (x + w // 2, y + h - 2), (0, 50), (0, 0, 0, 50)),
                ("north", lambda x, y, w, h: (x + w // 2, y + 1), (0, -30), (0, -30, 0, 30)),
                ("north-west", lambda x, y, w, h: (x + 2, y + 2), (30, 40), (30, 40, -30, -40)),
                ("north-east", lambda x, y, w, h: (x + w - 3, y + 1), (20, -10), (0, -10, 20, 10)),
                ("south-west", lambda x, y, w, h: (x + 1, y + h - 3), (-10, 10), (-10, 0, 10, 10)),
            ]
            for name, grab, by, change in cases:
                with self.subTest(edge=name):
                    expected = tuple(a + b for a, b in zip(geometry, change))
                    self.drag(desktop, grab(*geometry), by)
                    if not self.changed(desktop, window, geometry):
                        # On a loaded machine the grab can come after the motion: a lost drag
                        # leaves the window as it was, so drag once more.
                        self.drag(desktop, grab(*geometry), by)
                    geometry = self.settled(desktop, window, expected)
            self.close(desktop, program, window)

    def test_the_inside_of_the_window_does_not_resize_it(self):
        with Desktop("1920x1080") as desktop:
            program, window = self.start(desktop)
            geometry = self.settled(desktop, window, (160, 40, 1600, 1000))
            self.drag(desktop, (160 + 800, 40 + 500), (50, 50))
            self.assertEqual(desktop.geometry(window), geometry)
            self.close(desktop, program, window)


class TrayHostStartedLater(ProgramWindow):
    def test_the_tray_appears_when_a_tray_host_starts_after_the_program(self):
        with Desktop("1920x1080") as desktop:
            program, window = self.start(desktop)
            pid = window_pid(desktop, window)
            wait_for(lambda: "core engine connected" in self.log_text(), 30, "the start-up")
            self.assertIsNone(tray_menu_labels(desktop, pid))
            desktop.start_tray()
            wait_for(lambda: tray_menu_labels(desktop, pid), 30, "the tray menu")
            self.assertEqual(tray_menu_labels(desktop, pid),
                             ["Open", "Manual", "Settings", "---", "Exit"])
            self.close(desktop, program, window)


class StartsWithoutWarnings(ProgramWindow):
    def test_no_gdk_assertion_is_printed_at_start_with_an_xembed_tray(self):
        with Desktop("1920x1080", tray=True) as desktop:
            program, window = self.start(desktop)
            wait_for(lambda: "core engine connected" in self.log_text(), 30, "the start-up")
            self.close(desktop, program, window)
            # (Warnings of the test machine itself, such as a missing locale, may appear.)
            self.assertNotIn("-CRITICAL", self.log_text())


if __name__ == "__main__":
    unittest.main()
