"""Start to page-ready and idle memory of the program as built (accelerated compositing off),
median of 5 runs. Page-ready is the page's start-up finished: the console
shows the event-hook line. Memory is the PSS of the whole process tree (the program and its web
processes) after 5 s of idle. Runs on a private Xvfb + openbox desktop.

Usage: python3 bench/program_startup.py [build dir, default build/release]"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import Desktop, temporary_home  # noqa: E402
from process_tree import process_tree  # noqa: E402
from harness import window_pid  # noqa: E402
from webdriver import WebDriver  # noqa: E402

RUNS = 5
READY_LINE = "Dynamic IPC Event Hook active"


def pss_mib(pids):
    total_kib = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total_kib += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            pass
    return total_kib / 1024


def one_run(program, extra_env):
    _, env = temporary_home()
    env.update(extra_env)
    with Desktop() as desktop:
        started = time.monotonic()
        driver = WebDriver(desktop, program, env)
        try:
            while READY_LINE not in (driver.run(
                    "return document.getElementById('terminal-body')?.textContent ?? ''") or ""):
                time.sleep(0.02)
            ready = time.monotonic() - started
            pid = window_pid(desktop, desktop.find_window("Vornhall"))
            time.sleep(5)
            memory = pss_mib(process_tree(pid))
        finally:
            try:
                driver.quit()
            except AssertionError:
                pass
    return ready, memory


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "build", "release")
    program = os.path.abspath(os.path.join(build, "app", "gtk", "vornhall-automation"))
    print("Reference, a bare WebKitGTK window measured here: about 1.1 s to load, 241 MB PSS "
          "(178 MB with compositing off)")
    for label, extra in [("as built", {})]:
        results = [one_run(program, extra) for _ in range(RUNS)]
        ready = statistics.median(r[0] for r in results)
        memory = statistics.median(r[1] for r in results)
        print(f"vornhall, {label}: start to page-ready {ready:.2f} s, idle PSS {memory:.0f} MiB "
              f"(median of {RUNS}; runs: " +
              ", ".join(f"{r[0]:.2f} s/{r[1]:.0f} MiB" for r in results) + ")")


if __name__ == "__main__":
    main()
