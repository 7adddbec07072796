"""Faults outside the program: the X server going away under the program and under the test
host, and `docker info` hanging while the page keeps calling."""
import http.client
import json
import os
import re
import shutil
import signal
import subprocess
import threading
import time
import unittest

from desktop import Desktop, temporary_home
from harness import PROGRAM, TESTHOST, require

LINE = re.compile(r"listening on http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})")


def call(port, token, operation, *args, timeout=10):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    connection.request("POST", f"/call/{operation}", json.dumps(list(args)),
                       {"X-Vornhall-Token": token})
    response = connection.getresponse()
    body = json.loads(response.read())
    connection.close()
    return response.status, body


def start_testhost(desktop, env):
    host = desktop.start([TESTHOST], env=env, stdout=subprocess.PIPE, text=True)
    match = LINE.search(host.stdout.readline())
    if not match:
        raise AssertionError("the test host did not start")
    return host, int(match.group(1)), match.group(2)


class XServerGoesAway(unittest.TestCase):
    def setUp(self):
        self.home, self.env = temporary_home()
        self.addCleanup(shutil.rmtree, self.home, True)

    def test_the_program_ends_by_itself(self):
        require(PROGRAM)
        log = open(os.path.join(self.home, "stderr.log"), "w+")
        self.addCleanup(log.close)
        with Desktop() as desktop:
            program = desktop.start([PROGRAM], env=self.env, stderr=log)
            desktop.find_window("Vornhall")
            time.sleep(1)  # the page is up and its timers run
            desktop.processes[0].kill()  # the X server
            try:
                code = program.wait(20)
            except subprocess.TimeoutExpired:
                program.kill()
                self.fail("the program hung after its X server went away")
        log.seek(0)
        # Ended by itself, not by a signal (a crash would be a negative code). The window
        # toolkit ends it from its own handler, which says nothing yet.
        self.assertGreater(code, 0, log.read()[-2000:])

    def test_the_test_host_keeps_answering_without_its_x_server(self):
        require(TESTHOST)
        with Desktop() as desktop:
            host, port, token = start_testhost(desktop, self.env)
            self.assertEqual(call(port, token, "GetMonitors")[0], 200)
            desktop.processes[0].kill()
            desktop.processes[0].wait()
            # The call that meets the lost connection may still answer from what it read; the
            # ones after it say there is no display. None may hang.
            answers = [call(port, token, "GetMonitors") for _ in range(3)]
            self.assertEqual(answers[-1][0], 500, answers)
            self.assertIn("cannot open X display", answers[-1][1]["error"])
            self.assertEqual(call(port, token, "GetLocale")[0], 200)
            self.assertIsNone(host.poll())


class DockerInfoHangs(unittest.TestCase):
    """A `docker` whose `info` never ends: the callers waiting for it hold worker threads, and
    every other call must still answer at once."""

    def test_other_calls_answer_while_docker_info_hangs(self):
        require(TESTHOST)
        home, env = temporary_home()
        self.addCleanup(shutil.rmtree, home, True)
        tools = os.path.join(home, "bin")
        os.makedirs(tools)
        pids = os.path.join(home, "docker.pids")
        with open(os.path.join(tools, "docker"), "w") as docker:
            docker.write(f"#!/bin/sh\necho $$ >> {pids}\nexec sleep 300\n")
        os.chmod(os.path.join(tools, "docker"), 0o755)
        env["PATH"] = tools + os.pathsep + os.environ["PATH"]
        # A context only the docker program can resolve: the status is asked of it, not of a
        # local engine socket.
        env["DOCKER_CONTEXT"] = "build-farm"

        def end_hung_dockers():
            if os.path.exists(pids):
                for pid in open(pids).read().split():
                    try:
                        os.kill(int(pid), signal.SIGKILL)
                    except ProcessLookupError:
                        pass
        self.addCleanup(end_hung_dockers)

        with Desktop() as desktop:
            host, port, token = start_testhost(desktop, env)
            # Eight status polls in flight, as a page left open for a while would make.
            waiting = [threading.Thread(target=lambda: self.ignore_timeout(port, token), daemon=True)
                       for _ in range(8)]
            for thread in waiting:
                thread.start()
            deadline = time.monotonic() + 10
            while not os.path.exists(pids) and time.monotonic() < deadline:
                time.sleep(0.05)
            self.assertTrue(os.path.exists(pids), "docker info was never run")
            for operation in ["GetSettings", "GetActiveWorkspace", "GetLocale", "GetWorkspaces",
                              "GetSystemStats", "GetTemplates"]:
                started = time.monotonic()
                status, _ = call(port, token, operation, timeout=5)
                self.assertEqual(status, 200, operation)
                self.assertLess(time.monotonic() - started, 2, operation)

    @staticmethod
    def ignore_timeout(port, token):
        try:
            call(port, token, "CheckDockerStatus", timeout=60)
        except OSError:
            pass


if __name__ == "__main__":
    unittest.main()
