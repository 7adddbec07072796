"""A layout captured by the page's "Capture Active Windows" button in the real program: saved,
its programs closed, activated again, the same programs come back in the same folders and
places."""
import os
import unittest

from desktop import Desktop, temporary_home, wait_for
from harness import AUTOMATION_PROGRAM, read_json, require, window_pid
from webdriver import WebDriver

# Each xterm runs a program of its own, so the shell never retitles its window.
TERMS = [
    ("capture one", ["-T", "capture one", "-geometry", "60x20+100+120", "-e", "sleep", "300"],
     "one folder"),
    ("capture two", ["-T", "capture two", "-bg", "black", "-geometry", "50x15+900+400", "-e",
                     "sleep", "301"], "two"),
]


class LayoutCaptureRoundTrip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(AUTOMATION_PROGRAM)
        cls.home, env = temporary_home()
        cls.workspaces = os.path.join(env["XDG_CONFIG_HOME"], "Vornhall", "workspaces")
        cls.desktop = Desktop("1920x1080", tray=True).__enter__()
        try:
            cls.driver = WebDriver(cls.desktop, AUTOMATION_PROGRAM, env)
            cls.desktop.find_window("Vornhall")
        except BaseException:
            cls.desktop.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.driver.quit()
        finally:
            cls.desktop.__exit__(None, None, None)

    def click(self, element_id):
        self.driver.run("document.getElementById(arguments[0]).click()", element_id)

    def type_into(self, element_id, text):
        self.driver.run("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                        "e.dispatchEvent(new Event('input'));", element_id, text)

    def start_terms(self):
        started = {}
        for title, arguments, folder in TERMS:
            path = os.path.join(self.home, folder)
            os.makedirs(path, exist_ok=True)
            process = self.desktop.start(["sh", "-c", 'cd "$0" && exec xterm "$@"', path,
                                          *arguments])
            started[title] = (process, self.desktop.find_window(title))
        return started

    def test_captured_programs_come_back_in_their_folders_and_places(self):
        self.driver.wait_for_text("terminal-body", "Dynamic IPC Event Hook active")
        terms = self.start_terms()
        before = {title: self.desktop.geometry(window) for title, (_, window) in terms.items()}

        self.click("nav-btn-create")
        self.type_into("ws-input-id", "captured")
        self.type_into("ws-input-name", "Captured")
        self.click("btn-editor-capture-layout")
        self.driver.wait_for_text("terminal-body", "[SUCCESS] Captured ")
        self.click("btn-editor-save")
        self.driver.wait_for_text("terminal-body", "successfully compiled and persisted")

        saved = read_json(os.path.join(self.workspaces, "captured.json"))
        steps = {step["window_rules"]["title_match"]: step for step in saved["launch_sequence"]}
        self.assertLessEqual(set(before), set(steps))
        for title, arguments, folder in TERMS:
            self.assertEqual(steps[title]["arguments"], arguments, title)
            self.assertEqual(steps[title]["working_directory"], os.path.join(self.home, folder))
            self.assertEqual(os.path.basename(steps[title]["executable"]), "xterm")

        for process, _ in terms.values():
            process.terminate()
            process.wait(10)
        wait_for(lambda: all(not self.desktop.run(
            ["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"]).stdout.strip()
            for title in before), 10, "the xterms to close")

        answer = self.driver.run_async(
            "const done = arguments[0];"
            "window.vornhall.App.ActivateWorkspace('captured').then(() => done('ok'),"
            "  (e) => done(e.message));")
        self.assertEqual(answer, "ok")
        for title, _, folder in TERMS:
            window = self.desktop.find_window(title)
            wait_for(lambda: self.desktop.geometry(window) == before[title], 10,
                     f"{title!r} at {before[title]}")
            cwd = os.readlink(f"/proc/{window_pid(self.desktop, window)}/cwd")
            self.assertEqual(cwd, os.path.join(self.home, folder))
        self.driver.run_async("const done = arguments[0];"
                              "window.vornhall.App.TeardownActiveWorkspace().then(done, done);")


if __name__ == "__main__":
    unittest.main()
