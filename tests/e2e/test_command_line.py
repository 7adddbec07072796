"""The command line of the real program on a private desktop: activation from a terminal while
the program runs in the tray, one program per session, list --json, and a launcher written
through the page whose Exec line activates its workspace."""
import json
import os
import re
import subprocess
import unittest

from desktop import Desktop, temporary_home, wait_for
from process_tree import stat_fields
from harness import (AUTOMATION_PROGRAM, PROGRAM, ROOT, require, tray_menu_labels, window_pid,
                     write_json)
from webdriver import WebDriver

APP_ID = "org.vornhall.Vornhall"
TERMINAL_TITLE = "vornhall-cli-terminal"


def ended(pid):
    """Gone, or a zombie its parent has not reaped yet."""
    try:
        return stat_fields(pid)[1][0] == "Z"
    except OSError:
        return True


def exec_words(line):
    """The words of a desktop entry's Exec value: the string escape undone, then the quoting
    (inside double quotes a backslash takes the next character as it is)."""
    text = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(
        m.group(1), m.group(1)), line).replace("%%", "%")
    words, word, quoted, escaped, started = [], "", False, False, False
    for c in text:
        if escaped:
            word, escaped = word + c, False
        elif quoted and c == "\\":
            escaped = True
        elif c == '"':
            quoted, started = not quoted, True
        elif c == " " and not quoted:
            if started or word:
                words.append(word)
            word, started = "", False
        else:
            word += c
    if started or word:
        words.append(word)
    return words


def terminal_workspace(workspace_id, title):
    """A workspace that opens one xterm and places it at (120, 90) on the first monitor."""
    return {"workspace_id": workspace_id, "name": "Terminal " + workspace_id,
            "launch_sequence": [{
                "step": 1, "type": "application", "executable": "xterm",
                "arguments": ["-title", title],
                "window_rules": {"title_match": title, "monitor": 1, "x": 120, "y": 90,
                                 "width": 640, "height": 400}}],
            "teardown_sequence": []}


class Session:
    """A test desktop, a home of its own and the workspaces in it."""

    def __init__(self, *workspaces):
        self.home, self.env = temporary_home()
        self.env["XDG_DATA_HOME"] = os.path.join(self.home, "data")
        for workspace in workspaces:
            write_json(os.path.join(self.env["XDG_CONFIG_HOME"], "Vornhall", "workspaces",
                                    workspace["workspace_id"] + ".json"), workspace)
        self.desktop = Desktop("1280x800", tray=True).__enter__()
        self.notifications_file = os.path.join(self.home, "notifications.jsonl")

    def listen_for_notifications(self):
        """Starts the test notification service on the session bus and waits until it serves."""
        self.listener = listener = self.desktop.start(
            ["/usr/bin/python3", os.path.join(ROOT, "tests", "e2e", "notification_listener.py"),
             self.notifications_file], stdout=subprocess.PIPE, text=True)
        if listener.stdout.readline().strip() != "ready":
            raise AssertionError("the test notification service did not start")

    def notifications(self):
        """The notifications the desktop was given so far, oldest first."""
        try:
            with open(self.notifications_file, encoding="utf-8") as lines:
                return [json.loads(line) for line in lines]
        except FileNotFoundError:
            return []

    def close(self):
        owner = self.owner_pid()
        if owner:
            try:
                os.kill(owner, 15)
            except ProcessLookupError:
                pass
        self.desktop.__exit__(None, None, None)
        if getattr(self, "listener", None):
            self.listener.stdout.close()

    def run(self, program, *words, timeout=90):
        return subprocess.run([program, *words], env={**self.desktop.env, **self.env},
                              capture_output=True, text=True, timeout=timeout)

    def owner_pid(self):
        """The process that owns the program's name on the session bus, or None."""
        reply = self.desktop.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                                  "--object-path", "/org/freedesktop/DBus", "--method",
                                  "org.freedesktop.DBus.GetConnectionUnixProcessID", APP_ID])
        found = re.search(r"uint32 (\d+)", reply.stdout)
        return int(found.group(1)) if found else None

    def programs(self, path):
        """The pids of running processes of this executable."""
        pids = []
        for entry in os.listdir("/proc"):
            try:
                if entry.isdigit() and os.readlink(f"/proc/{entry}/exe") == os.path.realpath(path):
                    pids.append(int(entry))
            except OSError:
                pass
        return pids

    def main_window(self):
        """The program's visible window (not its tray icon, which has the same name), or None."""
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", "^Vornhall$"])
        for window in found.stdout.split():
            if self.desktop.geometry(window)[2] >= 950:
                return window
        return None

    def placed_at(self, title, x, y):
        """Whether the window's frame (the client less the window manager's border and title)
        has its top-left corner at x, y."""
        window = self.desktop.find_window(title)

        def frame_corner():
            extents = self.desktop.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout
            left, _, top, _ = (int(n) for n in re.findall(r"\d+", extents.split("=")[-1])[:4])
            client_x, client_y = self.desktop.geometry(window)[:2]
            return client_x - left, client_y - top
        return lambda: frame_corner() == (x, y)


class ActivationFromATerminal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(PROGRAM)
        cls.session = Session(terminal_workspace("term", TERMINAL_TITLE))
        cls.session.listen_for_notifications()

    @classmethod
    def tearDownClass(cls):
        cls.session.close()

    def test_1_activate_starts_the_program_in_the_tray_and_places_the_windows(self):
        result = self.session.run(PROGRAM, "activate", "term")
        self.assertEqual((result.returncode, result.stdout), (0, "Activating term.\n"), result.stderr)
        wait_for(self.session.placed_at(TERMINAL_TITLE, 120, 90), 30, "the terminal at (120, 90)")
        owner = self.session.owner_pid()
        self.assertIsNotNone(owner)
        self.assertEqual(self.session.programs(PROGRAM), [owner])  # the one that started in the tray
        wait_for(lambda: tray_menu_labels(self.session.desktop, owner), 30, "the tray menu")
        self.assertIsNone(self.session.main_window(), "the window stays hidden in the tray")
        # With the window out of sight the desktop says when the workspace is ready.
        notice = wait_for(self.session.notifications, 30, "a desktop notification")[0]
        self.assertEqual((notice["app_name"], notice["summary"], notice["body"]),
                         ("Vornhall", "Terminal term is active", ""))
        self.assertEqual((notice["hints"]["desktop-entry"], notice["hints"]["urgency"]),
                         (APP_ID, 1))

    def test_2_list_json_names_the_active_workspace(self):
        wait_for(lambda: json.loads(self.session.run(PROGRAM, "list", "--json").stdout)["active"]
                 == "term", 30, "term to be active")
        listing = json.loads(self.session.run(PROGRAM, "list", "--json").stdout)
        self.assertEqual(listing["workspaces"],
                         [{"id": "term", "name": "Terminal term", "hotkey": "", "active": True}])
        table = self.session.run(PROGRAM, "list").stdout.splitlines()
        self.assertEqual(table[1].split(), ["*", "term", "Terminal", "term"])

    def test_3_a_second_start_shows_the_window_and_starts_no_second_engine(self):
        owner = self.session.owner_pid()
        result = self.session.run(PROGRAM)
        self.assertEqual(result.returncode, 0, result.stderr)
        window = wait_for(self.session.main_window, 30, "the program's window")
        self.assertEqual(window_pid(self.session.desktop, window), owner)
        self.assertEqual(self.session.programs(PROGRAM), [owner])

    def test_4_unknown_ids_and_words_fail_with_their_reason(self):
        unknown = self.session.run(PROGRAM, "activate", "nope")
        self.assertEqual(unknown.returncode, 2)
        self.assertEqual(unknown.stderr, "No workspace has the id nope.\nWorkspaces: term\n")
        refused = self.session.run(PROGRAM, "activate", "a/b")
        self.assertEqual(refused.returncode, 1)
        self.assertIn('invalid workspace id "a/b"', refused.stderr)
        self.assertEqual(self.session.run(PROGRAM, "launch").returncode, 2)

    def test_4a_validate_is_answered_by_the_start_itself_while_the_program_runs(self):
        # A relative name, from a folder the running program does not work in: only the start
        # that was given it can find the file.
        folder = os.path.join(self.session.home, "elsewhere")
        write_json(os.path.join(folder, "term.json"), terminal_workspace("term", TERMINAL_TITLE))
        owner = self.session.owner_pid()
        result = subprocess.run([PROGRAM, "validate", "term.json"], cwd=folder,
                                env={**self.session.desktop.env, **self.session.env},
                                capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stdout), (0, "term.json: valid (workspace term)\n"),
                         result.stderr)
        self.assertEqual(self.session.owner_pid(), owner)
        self.assertEqual(self.session.programs(PROGRAM), [owner])

    def test_5_teardown_ends_what_the_activation_started(self):
        terminal = self.session.desktop.find_window(TERMINAL_TITLE)
        terminal_pid = window_pid(self.session.desktop, terminal)
        result = self.session.run(PROGRAM, "teardown")
        self.assertEqual((result.returncode, result.stdout), (0, "Tore down term.\n"), result.stderr)
        wait_for(lambda: ended(terminal_pid), 20, "the terminal to end")
        # The window stands in front since the second start showed it: the page says it there.
        self.assertEqual([n["summary"] for n in self.session.notifications()],
                         ["Terminal term is active"])
        listing = json.loads(self.session.run(PROGRAM, "list", "--json").stdout)
        self.assertIsNone(listing["active"])


class VersionOfTheProgram(unittest.TestCase):
    def test_version_names_the_revision_the_program_was_built_from(self):
        require(PROGRAM)
        head = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                              capture_output=True, text=True, check=True).stdout.strip()
        answer = subprocess.run([PROGRAM, "--version"], capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(answer.returncode, 0, answer.stderr)
        self.assertRegex(answer.stdout, r"^vornhall [0-9.]+ \(build " + head + r"\)\n$")


class LauncherFromThePage(unittest.TestCase):
    """The card's Create Launcher action, through the real page, and the entry it writes."""

    @classmethod
    def setUpClass(cls):
        require(AUTOMATION_PROGRAM)
        cls.session = Session(terminal_workspace("odd $id", "vornhall-launcher-terminal"))
        try:
            cls.driver = WebDriver(cls.session.desktop, AUTOMATION_PROGRAM, cls.session.env)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            cls.driver.quit()
        finally:
            cls.session.close()

    def test_launcher_validates_and_its_exec_line_activates_the_workspace(self):
        self.driver.wait_for_text("context-list-container", "Terminal odd $id")
        self.driver.run("document.querySelector('.ws-btn-launcher').click()")
        entry = os.path.join(self.session.env["XDG_DATA_HOME"], "applications",
                             "vornhall-odd_20_24id.desktop")
        wait_for(lambda: os.path.exists(entry), 30, "the launcher file")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((check.returncode, check.stdout), (0, ""), check.stderr)

        with open(entry, encoding="utf-8") as f:
            exec_line = re.search(r"^Exec=(.*)$", f.read(), re.M).group(1)
        words = exec_words(exec_line)
        self.assertEqual(words[1:], ["activate", "odd $id"])
        result = self.session.run(*words)
        self.assertEqual(result.returncode, 0, result.stderr)
        wait_for(self.session.placed_at("vornhall-launcher-terminal", 120, 90), 30,
                 "the launched terminal at (120, 90)")


if __name__ == "__main__":
    unittest.main()
