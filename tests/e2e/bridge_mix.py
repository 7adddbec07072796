"""A mix of page calls through the test host, for the load benchmark (bench/bridge_load.py)
and the lighter check of the e2e layer: mostly the page's status reads, some saves, from
several clients at once; every call must answer 200."""
import http.client
import json
import threading
import time


def document(i):
    return {
        "workspace_id": f"library_{i:04}",
        "name": f"Library workspace {i}",
        "hotkey": "",
        "launch_sequence": [
            {"step": 1, "type": "application", "executable": "xterm", "arguments": ["-T", f"w{i}"],
             "window_rules": {"title_match": f"w{i}", "monitor": 1, "x": 10, "y": 10,
                              "width": 800, "height": 600}},
            {"step": 2, "type": "url", "executable": "https://example.org/", "arguments": []},
            {"step": 3, "type": "health_check", "executable": "127.0.0.1:9", "arguments": [],
             "timeout_seconds": 5},
        ],
        "teardown_sequence": [{"type": "kill_process", "process_name": "xterm"}],
    }


class Client:
    def __init__(self, port, token):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
        self.headers = {"X-Vornhall-Token": token, "Content-Type": "application/json"}

    def call(self, operation, *args):
        self.connection.request("POST", f"/call/{operation}", json.dumps(list(args)), self.headers)
        response = self.connection.getresponse()
        body = json.loads(response.read())
        if response.status != 200:
            raise AssertionError(f"{operation} answered {response.status}: {body}")
        return body["result"]


# One call of the mix by its number: mostly the page's status reads, some saves.
def mixed_call(client, n):
    kind = n % 10
    if kind in (0, 1, 2):
        client.call("GetActiveWorkspace")
    elif kind in (3, 4):
        client.call("GetSystemStats")
    elif kind == 5:
        client.call("CheckDockerStatus")
    elif kind == 6:
        settings = client.call("GetSettings")
        settings["context_view_mode"] = "game" if n % 20 < 10 else "work"
        client.call("SaveSettings", settings)
    elif kind == 7:
        saved = document(n % 50)
        saved["workspace_id"] = f"load_{n % 50:02}"
        saved["name"] = f"Saved by call {n}"
        client.call("SaveWorkspace", saved)
    elif kind == 8:
        client.call("GetLocale")
    else:
        client.call("GetTemplates")


def run_calls(clients, first, count):
    errors = []

    def work(index, client):
        try:
            for n in range(first + index, first + count, len(clients)):
                mixed_call(client, n)
        except Exception as error:  # noqa: BLE001 - reported below
            errors.append(repr(error))

    threads = [threading.Thread(target=work, args=(i, c)) for i, c in enumerate(clients)]
    started = time.monotonic()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise AssertionError(f"{len(errors)} clients failed, first: {errors[0]}")
    return time.monotonic() - started
