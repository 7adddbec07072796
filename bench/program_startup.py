"""Start to the page fully painted, and idle memory, of the program against its anchor measured
in the same run: a bare GTK + WebKitGTK window loading the same built page (bench/anchor/). Both
are timed the same way, from the process start until a screenshot of the desktop shows the page
(hundreds of colours; a blank or background-only screen has a handful). The page never stays
still long (its status figures and pulses move), so the first such screenshot counts; its
resolution is the time one screenshot takes, the same for both. Memory is the PSS of the whole process tree
(the program and its WebKit processes) after 5 s of idle. Programs alternate, median and fastest
of RUNS each, on a private Xvfb + openbox desktop with a temporary HOME.

Usage: python3 bench/program_startup.py [build dir, default build/release]"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import Desktop, temporary_home  # noqa: E402
from process_tree import process_tree  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ANCHOR = os.path.join(ROOT, "bench", "anchor", "bare_webkit_window.py")
SYSTEM_PYTHON = "/usr/bin/python3"
# Start-up times on a shared machine move by seconds with other work: five alternating runs
# give a median and a fastest run that other work has least disturbed.
RUNS = 5
IDLE_SECONDS = 5
TIME_LIMIT = 60


def pss_mib(pids):
    total_kib = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                total_kib += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            pass
    return total_kib / 1024


def page_painted(desktop, path):
    desktop.screenshot(path)
    return desktop.colours(path) > 200


def one_run(command):
    home, env = temporary_home()
    shot = os.path.join(home, "screen.png")
    with Desktop("1920x1080") as desktop:
        started = time.monotonic()
        process = desktop.start(command, env=env)
        while not page_painted(desktop, shot):
            if time.monotonic() - started > TIME_LIMIT:
                raise AssertionError(f"{command[0]} did not paint its page in {TIME_LIMIT} s")
        painted = time.monotonic() - started
        time.sleep(IDLE_SECONDS)
        memory = pss_mib(process_tree(process.pid))
    return painted, memory


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
    program = os.path.abspath(os.path.join(build, "app", "gtk", "vornhall"))
    page_dir = os.path.join(ROOT, "frontend", "dist")
    commands = {"vornhall": [program],
                "anchor": [SYSTEM_PYTHON, ANCHOR, page_dir, "never"]}
    results = {name: [] for name in commands}
    for _ in range(RUNS):
        for name, command in commands.items():
            results[name].append(one_run(command))
    medians = {name: (statistics.median(r[0] for r in runs), statistics.median(r[1] for r in runs))
               for name, runs in results.items()}
    for name, runs in results.items():
        print(f"{name}: runs " + ", ".join(f"{r[0]:.2f} s/{r[1]:.0f} MiB" for r in runs))
    ours, anchor = medians["vornhall"], medians["anchor"]
    fastest = {name: min(r[0] for r in runs) for name, runs in results.items()}
    print(f"start to page painted (median): vornhall {ours[0]:.2f} s, anchor {anchor[0]:.2f} s, "
          f"ratio {ours[0] / anchor[0]:.2f}")
    print(f"start to page painted (fastest): vornhall {fastest['vornhall']:.2f} s, anchor "
          f"{fastest['anchor']:.2f} s, ratio {fastest['vornhall'] / fastest['anchor']:.2f}")
    print(f"idle PSS of the process tree: vornhall {ours[1]:.0f} MiB, anchor {anchor[1]:.0f} MiB, "
          f"ratio {ours[1] / anchor[1]:.2f}")


if __name__ == "__main__":
    main()
