"""Benchmark, run by hand: CPU time over 10 s of the launcher idle with three tabs, against four bare
dialogs (bench_bare_dialog.exe) in the same machine, wineserver included in both, alternated round
by round.

The tabs are real ones: the main window starts each tab's process itself (the first at its start,
the next two on UM_NEWGAME, as 登录其他账号 does), and each logs in and attaches its game window.
No page can be clicked under Wine, so the launcher is the page-playing test copy
(kavrin_page_player.exe: the launcher's own code plus a player that navigates the login page to one
`app://loadgame` address). The player's timer ends for good once its one step is played, so from
the login on each process runs only the launcher's own code; the benchmark checks that every
player has played its step before it measures.

    DISPLAY=:N /usr/bin/python3 tests/bench/mainwnd/idle_cpu.py [rounds]   (after the windows build)
"""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import BUILD_DIR, Machine, StandinProcess, version_key, wait_until  # noqa: E402
from flow.test_flow import PAGE_PLAYER, PROBE, REPORT, SCRIPT, UM_NEWGAME, fields, login  # noqa: E402

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
BARE = r"C:\bench\bench_bare_dialog.exe"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 10
SETTLE_SECONDS = 3
# The notice check runs once, 5 s after the main window opens, and its pop-up shows for 11 s: the
# idle figure is taken after that.
NOTICE_DONE_SECONDS = 19


def prefix_processes(prefix):
    """pid -> command line of this prefix's processes (Wine shows the Windows command line)."""
    found = {}
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=" + prefix).encode() not in f.read().split(b"\0"):
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                found[pid] = f.read().replace(b"\0", b" ").decode("utf-8", "replace")
        except OSError:
            pass
    return found


def cpu_ticks(pid):
    try:
        with open("/proc/%s/stat" % pid) as f:
            parts = f.read().rsplit(")", 1)[1].split()
        return int(parts[11]) + int(parts[12])
    except OSError:
        return 0


def idle_percent(prefix, groups):
    """Percent of one core each group of this prefix's processes takes over IDLE_SECONDS, and each
    process's own figure ({group: (percent, [percent per process])})."""
    procs = prefix_processes(prefix)
    pids = {name: [p for p, cmd in procs.items() if test(cmd)] for name, test in groups.items()}
    before = {p: cpu_ticks(p) for ps in pids.values() for p in ps}
    time.sleep(IDLE_SECONDS)
    result = {}
    for name, ps in pids.items():
        each = [(cpu_ticks(p) - before[p]) / CLOCK_TICKS * 100 / IDLE_SECONDS for p in ps]
        result[name] = (sum(each), each)
    return result


def is_server(cmd):
    return os.path.basename(cmd.split(" ")[0]).startswith("wineserver")


def is_main(cmd):
    return "Kavrin.exe /KavrinD" in cmd


def is_tab(cmd):
    return "Kavrin.exe /newgm" in cmd


def stop_machine_processes(machine):
    subprocess.run(["wineserver", "-k"], env=machine.env, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=machine.env, stderr=subprocess.DEVNULL)


def prepare(server, name):
    """A machine with the page player installed as the launcher, pointed at the stand-in servers."""
    machine = Machine(name)
    machine.point_at(server.host)
    server.config({"update": {"Kavrin": {"Kavrin": version_key(PAGE_PLAYER)}}})
    machine.copy_in(PAGE_PLAYER, INSTALLED)
    os.makedirs(machine.host_path(r"C:\flow"), exist_ok=True)
    machine.env["KAVRIN_PAGE_SCRIPT"] = SCRIPT
    machine.env["KAVRIN_PAGE_REPORT"] = REPORT
    return machine


def open_three_tabs(machine):
    """Starts the launcher and has it open three tabs, each logged in; returns the time.monotonic()
    of the start once all three are attached and every player has played its step."""
    def play(text):
        with open(machine.host_path(SCRIPT), "w", encoding="utf-8") as f:
            f.write(text)

    def frames(hwnd):
        return [l for l in machine.output_of([PROBE, "frames", str(hwnd)])[1].splitlines() if l.startswith("frame")]

    try:
        os.remove(machine.host_path(REPORT))
    except FileNotFoundError:
        pass
    play(login(1, "alice", "aaaa"))
    started = time.monotonic()
    machine.start([INSTALLED, "/KavrinD"])
    main_window = wait_until(lambda: (lambda o: fields(o) if o.startswith("main") else None)(
        machine.output_of([PROBE, "main"])[1]), timeout=60)
    assert main_window, "no main window"
    hwnd = main_window["hwnd"]
    assert wait_until(lambda: len(frames(hwnd)) == 1, timeout=60), "tab 1"
    for n, (account, middle) in enumerate([("bob", "bbbb"), ("carol", "cccc")], start=2):
        play(login(n, account, middle))
        machine.output_of([PROBE, "post", str(hwnd), str(UM_NEWGAME), "1", "0"])
        assert wait_until(lambda: len(frames(hwnd)) == n, timeout=60), "tab %d" % n
    with open(machine.host_path(REPORT), encoding="utf-8") as f:
        played = [l for l in f.read().splitlines() if l.startswith("nav ")]
    assert len(played) == 3, played
    return started


def launcher_round(machine):
    try:
        started = open_three_tabs(machine)
        time.sleep(max(SETTLE_SECONDS, started + NOTICE_DONE_SECONDS - time.monotonic()))
        return idle_percent(machine.prefix, {"main": is_main, "tabs": is_tab, "wineserver": is_server})
    finally:
        stop_machine_processes(machine)


def bare_round(machine):
    for _ in range(4):
        machine.start([BARE, "child"])
    try:
        time.sleep(SETTLE_SECONDS)
        return idle_percent(machine.prefix, {"bare": lambda cmd: "bench_bare_dialog.exe" in cmd,
                                             "wineserver": is_server})
    finally:
        stop_machine_processes(machine)


def spread(values):
    return "%.2f %% (%.2f-%.2f)" % (statistics.median(values), min(values), max(values))


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    server = StandinProcess().start()
    machine = None
    try:
        machine = prepare(server, "bench-idle-tabs")
        bare_exe = os.path.join(BUILD_DIR, "tests", "bench", "mainwnd", "bench_bare_dialog.exe")
        os.makedirs(os.path.dirname(machine.host_path(BARE)), exist_ok=True)
        subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug", "-o", machine.host_path(BARE), bare_exe],
                       check=True)
        app_total, bare_total = [], []
        for r in range(rounds):
            app = launcher_round(machine)
            bare = bare_round(machine)
            launcher = app["main"][0] + app["tabs"][0]
            app_total.append(launcher + app["wineserver"][0])
            bare_total.append(bare["bare"][0] + bare["wineserver"][0])
            print("round %d: launcher %.2f %% (main window %.2f, tabs %s) + wineserver %.2f %%; four bare dialogs "
                  "%.2f %% + wineserver %.2f %%"
                  % (r, launcher, app["main"][0], " ".join("%.2f" % t for t in app["tabs"][1]), app["wineserver"][0],
                     bare["bare"][0], bare["wineserver"][0]), flush=True)
        print("idle CPU with three tabs, launcher and wineserver: median %s of a core; four bare dialogs: %s; "
              "target <= 0.2 %% (one tick over %d s is %.2f %%)"
              % (spread(app_total), spread(bare_total), IDLE_SECONDS, 100 / CLOCK_TICKS / IDLE_SECONDS))
    finally:
        if machine:
            machine.close()
        server.stop()


if __name__ == "__main__":
    main()
