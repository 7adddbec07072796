"""vornhall-testhost: its one line, its routes, the token, loopback only, and engine log lines
reaching an event-stream client."""
import http.client
import json
import os
import re
import select
import socket
import subprocess
import unittest

from bridge_mix import Client, run_calls
from desktop import Desktop, temporary_home
from harness import TESTHOST, require
from workspace_schema import schema_problems

LINE = re.compile(r"^vornhall-testhost listening on http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})\n$")


class TestHost(unittest.TestCase):
    """The test host's routes as a client sees them. A subclass runs the same tests against the
    Windows build under Wine by starting another program (start_host, stop_host) and naming
    local paths the way that program reads them (host_path)."""

    @classmethod
    def start_host(cls):
        require(TESTHOST)
        cls.home, env = temporary_home()
        cls.desktop = Desktop().__enter__()
        return cls.desktop.start([TESTHOST], env=env, stdout=subprocess.PIPE, text=True)

    @classmethod
    def stop_host(cls):
        cls.desktop.__exit__(None, None, None)

    @classmethod
    def host_path(cls, path):
        return path

    @classmethod
    def setUpClass(cls):
        cls.host = cls.start_host()
        cls.line = cls.host.stdout.readline()
        match = LINE.match(cls.line)
        if not match:
            cls.tearDownClass()
            raise AssertionError(f"unexpected first line {cls.line!r}")
        cls.port, cls.token = int(match.group(1)), match.group(2)

    @classmethod
    def tearDownClass(cls):
        cls.stop_host()
        cls.host.stdout.close()

    def request(self, method, path, body=None, token="header", headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        all_headers = dict(headers or {})
        if token == "header":
            all_headers["X-Vornhall-Token"] = self.token
        elif token is not None:
            all_headers["X-Vornhall-Token"] = token
        data = None if body is None else (body if isinstance(body, str) else json.dumps(body))
        connection.request(method, path, body=data, headers=all_headers)
        response = connection.getresponse()
        content = response.read()
        connection.close()
        return response, content

    def call(self, operation, *args):
        response, content = self.request("POST", f"/call/{operation}", list(args))
        return response.status, json.loads(content)

    def test_calls_answer_results_and_errors(self):
        self.assertEqual(self.call("SetLocale", "de"), (200, {"result": None}))
        self.assertEqual(self.call("GetLocale"), (200, {"result": "de"}))
        self.assertEqual(self.call("SetLocale", "xx"), (500, {"error": "unsupported locale: xx"}))
        self.assertEqual(self.call("NoSuchOperation")[0], 404)
        response, content = self.request("POST", "/call/GetLocale", '{"not": "an array"}')
        self.assertEqual(response.status, 400)
        self.assertIn("error", json.loads(content))

    def test_every_template_is_a_document_the_schema_accepts(self):
        status, answer = self.call("GetTemplates")
        self.assertEqual(status, 200)
        templates = answer["result"]
        self.assertTrue(templates)
        documents = [json.loads(template["content"]) for template in templates]
        for template, problems in zip(templates, schema_problems(documents)):
            self.assertEqual(problems, [], template["id"])

    def test_requests_without_the_right_token_are_refused(self):
        wrong = "0" * 32
        for method, path, token in [("POST", "/call/GetLocale", None),
                                    ("POST", "/call/GetLocale", wrong),
                                    ("POST", "/call/GetLocale", self.token[:-1]),
                                    ("GET", "/", None), ("GET", f"/?token={wrong}", None),
                                    ("GET", "/events", None), ("POST", "/test/dialogs", None)]:
            response, content = self.request(method, path, [] if method == "POST" else None, token)
            self.assertEqual(response.status, 401, (method, path, token))
            self.assertEqual(json.loads(content), {"error": "missing or wrong token"})
        response, _ = self.request("GET", "/assets/x.js", None, None,
                                   {"Cookie": f"vornhall_token={wrong}"})
        self.assertEqual(response.status, 401)

    def test_requests_addressed_to_another_name_are_refused_even_with_the_token(self):
        # A site whose name was re-pointed at 127.0.0.1 (DNS rebinding) sends its own name.
        for host in ["attacker.example", f"attacker.example:{self.port}", "127.0.0.1",
                     f"127.0.0.1:{self.port + 1}", f"localhost.attacker.example:{self.port}",
                     f"127.0.0.1:{self.port}.attacker.example", ""]:
            for method, path in [("POST", "/call/GetSettings"), ("GET", f"/?token={self.token}"),
                                 ("GET", f"/events?token={self.token}")]:
                stream = socket.create_connection(("127.0.0.1", self.port), timeout=30)
                body = "[]" if method == "POST" else ""
                stream.sendall((f"{method} {path} HTTP/1.1\r\nHost: {host}\r\n"
                                f"X-Vornhall-Token: {self.token}\r\nContent-Length: {len(body)}\r\n"
                                f"Connection: close\r\n\r\n{body}").encode())
                received = b""
                while chunk := stream.recv(65536):
                    received += chunk
                stream.close()
                self.assertTrue(received.startswith(b"HTTP/1.1 403"), (host, path, received[:80]))
                self.assertIn(b"requests must be addressed to 127.0.0.1:", received)
        self.assertEqual(self.call("GetLocale")[0], 200)

    def test_page_is_served_with_the_bridge_shim_and_its_files_with_the_cookie(self):
        response, content = self.request("GET", f"/?token={self.token}", token=None)
        self.assertEqual(response.status, 200)
        page = content.decode()
        self.assertIn("window.vornhall", page)
        self.assertLess(page.index("window.vornhall"), page.index('type="module"'))
        cookie = response.getheader("Set-Cookie")
        self.assertIn("HttpOnly", cookie)
        cookie = cookie.split(";")[0]
        script = re.search(r'src="(/assets/[^"]+\.js)"', page).group(1)
        for path, kind in [(script, "text/javascript"), ("/src/locales/de.json", "application/json")]:
            response, content = self.request("GET", path, token=None, headers={"Cookie": cookie})
            self.assertEqual(response.status, 200, path)
            self.assertTrue(response.getheader("Content-Type").startswith(kind), path)
        self.assertEqual(json.loads(content)["tray.exit"], "Beenden")

    def test_listens_on_loopback_only(self):
        with open("/proc/net/tcp") as table:
            listening = [line.split()[1] for line in table.readlines()[1:]
                         if line.split()[3] == "0A"]
        self.assertIn(f"0100007F:{self.port:04X}", listening)
        self.assertNotIn(f"00000000:{self.port:04X}", listening)
        with open("/proc/net/tcp6") as table:
            self.assertFalse(any(line.split()[1].endswith(f":{self.port:04X}")
                                 for line in table.readlines()[1:] if line.split()[3] == "0A"))

    def test_engine_log_lines_reach_an_event_stream_client(self):
        stream = socket.create_connection(("127.0.0.1", self.port), timeout=30)
        stream.sendall(f"GET /events?token={self.token} HTTP/1.1\r\n"
                       f"Host: 127.0.0.1:{self.port}\r\n\r\n".encode())
        received = b""
        while b": connected" not in received:
            received += stream.recv(4096)
        self.assertIn(b"text/event-stream", received)
        status, settings = self.call("GetSettings")
        self.assertEqual(status, 200)
        self.assertEqual(self.call("SaveSettings", settings["result"])[0], 200)
        events = []
        while not any(e["event"] == "backend_log" for e in events):
            ready, _, _ = select.select([stream], [], [], 30)
            self.assertTrue(ready, f"no event arrived; got {received[-300:]!r}")
            received += stream.recv(65536)
            events = [json.loads(line[6:]) for line in received.decode(errors="replace").split("\n")
                      if line.startswith("data: ")]
        stream.close()
        line = next(e["data"] for e in events if e["event"] == "backend_log")
        self.assertIsInstance(line, str)
        self.assertTrue(line.startswith("["), line)

    def test_a_thousand_mixed_calls_from_four_clients_all_answer(self):
        # The load benchmark (bench/bridge_load.py) runs ten times as many and measures them.
        clients = [Client(self.port, self.token) for _ in range(4)]
        run_calls(clients, 0, 1000)
        # Every tenth call saves one of five documents (bridge_mix.mixed_call).
        saved = [w for w in clients[0].call("GetWorkspaces") if w["workspace_id"].startswith("load_")]
        self.assertEqual(len(saved), 5)

    def test_dialog_answers_are_scripted(self):
        response, _ = self.request("POST", "/test/dialogs", "not json")
        self.assertEqual(response.status, 400)
        target = os.path.join(self.home, "backup.zip")
        response, _ = self.request("POST", "/test/dialogs",
                                   {"save": self.host_path(target), "open": ""})
        self.assertEqual(response.status, 200)
        status, body = self.call("ExportWorkspaces")
        if status == 404:
            self.skipTest("the host has no ExportWorkspaces yet")
        self.assertEqual((status, body), (200, {"result": None}))
        with open(target, "rb") as archive:
            self.assertEqual(archive.read(2), b"PK")
        # An empty answer is a cancelled dialog: success and nothing written.
        os.remove(target)
        self.request("POST", "/test/dialogs", {"save": "", "open": ""})
        self.assertEqual(self.call("ExportWorkspaces"), (200, {"result": None}))
        self.assertFalse(os.path.exists(target))


if __name__ == "__main__":
    unittest.main()
