"""Load on the bridge: a library of 1,000 workspace files, then 10,000 page calls through the
test host (mixed reads and saves, four clients at once). Reports the listing time of the
library (median of 5 GetWorkspaces), the call rate, and the host's memory (RSS) after a
warm-up of 1,000 calls and after all 10,000: a store or a leak per call would show as growth.
Every call must answer without an error. Runs on a private Xvfb + openbox desktop.

Usage: python3 bench/bridge_load.py [build dir, default build/release]"""
import json
import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from bridge_mix import Client, document, run_calls  # noqa: E402
from desktop import Desktop, temporary_home  # noqa: E402

LIBRARY = 1000
CALLS = 10000
WARM_UP = 1000
CLIENTS = 4
LINE = re.compile(r"listening on http://127\.0\.0\.1:(\d+)/\?token=([0-9a-f]{32})")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "build", "release")
    host_program = os.path.abspath(os.path.join(build, "app", "testhost", "vornhall-testhost"))
    home, env = temporary_home()
    folder = os.path.join(env["XDG_CONFIG_HOME"], "Vornhall", "workspaces")
    os.makedirs(folder, exist_ok=True)
    for i in range(LIBRARY):
        with open(os.path.join(folder, f"library_{i:04}.json"), "w") as f:
            json.dump(document(i), f, indent=2)

    with Desktop() as desktop:
        host = desktop.start([host_program], env=env, stdout=subprocess.PIPE, text=True)
        match = LINE.search(host.stdout.readline())
        if not match:
            raise AssertionError("the test host did not start")
        port, token = int(match.group(1)), match.group(2)
        clients = [Client(port, token) for _ in range(CLIENTS)]

        listing = []
        for _ in range(5):
            started = time.monotonic()
            listed = clients[0].call("GetWorkspaces")
            listing.append(time.monotonic() - started)
            if len(listed) < LIBRARY:
                raise AssertionError(f"listed {len(listed)} of {LIBRARY} workspaces")

        run_calls(clients, 0, WARM_UP)
        warm = rss_kib(host.pid)
        seconds = run_calls(clients, WARM_UP, CALLS - WARM_UP)
        end = rss_kib(host.pid)
        listed = clients[0].call("GetWorkspaces")

    print(f"library of {LIBRARY} workspace files: GetWorkspaces median "
          f"{statistics.median(listing) * 1000:.0f} ms (min {min(listing) * 1000:.0f}, "
          f"max {max(listing) * 1000:.0f})")
    print(f"{CALLS} mixed calls, {CLIENTS} clients: 0 errors, "
          f"{(CALLS - WARM_UP) / seconds:.0f} calls/s after warm-up")
    print(f"host RSS after {WARM_UP} calls: {warm / 1024:.1f} MiB; after {CALLS}: "
          f"{end / 1024:.1f} MiB (growth {(end - warm) / 1024:+.1f} MiB)")
    print(f"library after the run: {len(listed)} workspaces")


if __name__ == "__main__":
    main()
