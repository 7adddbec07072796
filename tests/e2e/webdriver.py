"""A small WebDriver client for WebKitWebDriver, enough to start the program under automation
and run scripts in its page."""
import json
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriver:
    def __init__(self, desktop, binary, env):
        self.port = free_port()
        self.driver = desktop.start(["WebKitWebDriver", f"--port={self.port}"], env=env)
        self.base = f"http://127.0.0.1:{self.port}"
        deadline = time.monotonic() + 20
        while True:
            try:
                self._request("GET", "/status")
                break
            except (urllib.error.URLError, ConnectionError):
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        caps = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": binary, "args": []}}}}
        self.session = self._request("POST", "/session", caps)["sessionId"]

    def _request(self, method, path, body=None, timeout=120):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            raise AssertionError(f"WebDriver {method} {path}: {error.read().decode()}") from None

    def run_async(self, script, *args):
        """Runs an async function body; its last argument is the callback that gives the value."""
        return self._request("POST", f"/session/{self.session}/execute/async",
                             {"script": script, "args": list(args)})

    def run(self, script, *args):
        return self._request("POST", f"/session/{self.session}/execute/sync",
                             {"script": script, "args": list(args)})

    def wait_for_text(self, element_id, text, timeout=90):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            content = self.run(
                "const e = document.getElementById(arguments[0]); return e ? e.textContent : ''",
                element_id)
            if text in (content or ""):
                return content
            time.sleep(0.25)
        raise AssertionError(f"{text!r} did not appear in #{element_id}")

    def quit(self):
        """Ends the session; the driver then ends the program."""
        try:
            self._request("DELETE", f"/session/{self.session}", timeout=20)
        except AssertionError:
            pass  # the program's one window cannot be closed by the driver; ending it is enough
        finally:
            self.driver.terminate()
            self.driver.wait(10)
