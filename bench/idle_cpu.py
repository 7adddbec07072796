"""CPU cost of the program sitting idle (nobody touching it), with its window visible (active,
then with another window active) and with it minimised, against an anchor: a bare GTK + WebKitGTK window loading the same built page (bench/anchor/). The figure
is the CPU time (user + system) of the whole process tree (the program and its WebKit web and
network processes) over a 30 s window, as a percentage of one core, so other work on the machine
does not count. Runs on a private Xvfb + openbox desktop with a tray host and a temporary HOME.

Usage: python3 bench/idle_cpu.py [build dir, default build/release]"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import Desktop, temporary_home, wait_for  # noqa: E402
from process_tree import process_tree, stat_fields  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
ANCHOR = os.path.join(ROOT, "bench", "anchor", "bare_webkit_window.py")
# Debian's python3-gi lives in the system interpreter, whichever python3 runs this script.
SYSTEM_PYTHON = "/usr/bin/python3"
MEASURE_SECONDS = 30
SETTLE_SECONDS = 5
# Idle means nobody touches the page: it rests its ornaments 30 s after the last input.
IDLE_SECONDS = 35
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_ticks(root):
    """Process id → (name, CPU clock ticks) for the tree under `root`: its own user and system
    time and that of its children it has reaped (short-lived helpers such as `docker info`)."""
    ticks = {}
    for pid in process_tree(root):
        try:
            name, fields = stat_fields(pid)
            ticks[pid] = (name, sum(int(value) for value in fields[11:15]))
        except (OSError, IndexError, ValueError):
            pass
    return ticks


def measure(root):
    """Percent of one core used by the tree over MEASURE_SECONDS, and the share of each process
    name. A process that starts meanwhile counts from zero."""
    before = cpu_ticks(root)
    started = time.monotonic()
    time.sleep(MEASURE_SECONDS)
    after = cpu_ticks(root)
    elapsed = time.monotonic() - started
    shares = {}
    for pid, (name, ticks) in after.items():
        used = ticks - before.get(pid, (name, 0))[1]
        shares[name] = shares.get(name, 0) + used
    scale = 100 / TICKS / elapsed
    return sum(shares.values()) * scale, {name: used * scale for name, used in shares.items()}


def page_shown(desktop):
    # A blank or background-only screen has a handful of colours; the page has hundreds.
    shot = desktop.screenshot(os.path.join(desktop.home, "screen.png"))
    return desktop.colours(shot) > 200


STATES = ("visible and active", "visible, another window active", "minimised")


def run_one(command, title):
    """The figures of one program in each of STATES, in that order."""
    home, env = temporary_home()
    with Desktop("1920x1080", tray=True) as desktop:
        desktop.home = home
        process = desktop.start(command, env=env)
        window = desktop.find_window(title)
        wait_for(lambda: page_shown(desktop), 60, f"the page in {title!r}")
        time.sleep(IDLE_SECONDS)
        figures = [measure(process.pid)]
        # A small terminal in a corner takes the focus; the page stays in view.
        desktop.start(["xterm", "-geometry", "40x5+0+0"])
        desktop.find_window("xterm")
        time.sleep(SETTLE_SECONDS)
        figures.append(measure(process.pid))
        desktop.run(["xdotool", "windowminimize", "--sync", window])
        time.sleep(SETTLE_SECONDS)
        figures.append(measure(process.pid))
    return figures


def describe(label, figures):
    total, shares = figures
    parts = ", ".join(f"{name} {value:.1f}" for name, value in
                      sorted(shares.items(), key=lambda item: -item[1]) if value >= 0.05)
    return f"{label}: {total:.1f} % of one core ({parts or 'nothing'})"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
    program = os.path.abspath(os.path.join(build, "app", "gtk", "vornhall"))
    page_dir = os.path.join(ROOT, "frontend", "dist")
    runs = [("vornhall", [program], "Vornhall")]
    for policy in ("never", "always"):
        runs.append((f"anchor ({policy} accelerated compositing)",
                     [SYSTEM_PYTHON, ANCHOR, page_dir, policy], "Bare WebKit anchor"))
    results = {}
    for label, command, title in runs:
        results[label] = run_one(command, title)
        for state, figures in zip(STATES, results[label]):
            print(describe(f"{label}, window {state}", figures))
    ours = results["vornhall"]
    anchor = results["anchor (never accelerated compositing)"]
    for index, state in enumerate(STATES):
        ratio = ours[index][0] / anchor[index][0] if anchor[index][0] > 0 else float("inf")
        print(f"idle, window {state}: vornhall {ours[index][0]:.1f} %, anchor "
              f"{anchor[index][0]:.1f} %, ratio {ratio:.2f}")


if __name__ == "__main__":
    main()
