"""Benchmark, run by hand: CPU time over 10 s of the shipped launcher idle with three tabs, against
four bare dialogs (bench_bare_dialog.exe) in the same machine, wineserver included in both. The
tabs are the scripted game windows the main-window tests attach (MainWndProbe.exe peer), so no
page player's timer runs; the launcher's processes are the main window and its first tab's login
window (the real Kavrin.exe /newgm). The peers' own CPU is printed apart.

    DISPLAY=:N /usr/bin/python3 tests/bench/mainwnd/idle_cpu.py [rounds]   (after the windows build)

The launcher is build/windows-release/Kavrin.exe when that exists, else build/windows/Kavrin.exe,
stripped into the machine.
"""

import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, version_key, wait_until  # noqa: E402
from mainwnd.mainwin import Peer, find_main  # noqa: E402

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
BARE = r"C:\bench\bench_bare_dialog.exe"
RELEASE_EXE = os.path.join(ROOT, "build", "windows-release", "Kavrin.exe")
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 10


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


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%s/stat" % pid) as f:
                parts = f.read().rsplit(")", 1)[1].split()
            total += int(parts[11]) + int(parts[12])
        except OSError:
            pass
    return total


def idle_percent(prefix, groups):
    """Percent of one core each group of this prefix's processes takes over IDLE_SECONDS."""
    procs = prefix_processes(prefix)
    pids = {name: [p for p, cmd in procs.items() if test(cmd)] for name, test in groups.items()}
    before = {name: cpu_ticks(p) for name, p in pids.items()}
    time.sleep(IDLE_SECONDS)
    return {name: (cpu_ticks(p) - before[name]) / CLOCK_TICKS * 100 / IDLE_SECONDS for name, p in pids.items()}


def is_server(cmd):
    return os.path.basename(cmd.split(" ")[0]).startswith("wineserver")


def stripped_in(machine, source, windows_path):
    dest = machine.host_path(windows_path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug", "-o", dest, source], check=True)


def launcher_round(machine):
    launcher = machine.start([INSTALLED, "/KavrinD"])
    peers = []
    try:
        main = find_main(machine)
        assert main, "no main window"
        for n, account in enumerate(("alice", "bob", "carol"), start=1):
            peer = Peer(machine, main["hwnd"], "P%d|%d服 %s|tab" % (n, n, account))
            peers.append(peer)
            assert peer.wait_line("P%d attached" % n), peer.lines()
        time.sleep(3)
        return idle_percent(machine.prefix, {
            "main": lambda cmd: "Kavrin.exe /KavrinD" in cmd,
            "login": lambda cmd: "Kavrin.exe /newgm" in cmd,
            "wineserver": is_server,
            "peers": lambda cmd: "MainWndProbe.exe" in cmd,
        })
    finally:
        for peer in peers:
            peer.stop()
        launcher.kill()
        subprocess.run(["wineserver", "-k"], env=machine.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=machine.env, stderr=subprocess.DEVNULL)


def bare_round(machine):
    dialogs = [machine.start([BARE, "child"]) for _ in range(4)]
    try:
        time.sleep(3)
        return idle_percent(machine.prefix, {"bare": lambda cmd: "bench_bare_dialog.exe" in cmd,
                                             "wineserver": is_server})
    finally:
        for d in dialogs:
            d.kill()
        subprocess.run(["wineserver", "-k"], env=machine.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=machine.env, stderr=subprocess.DEVNULL)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    server = StandinProcess().start()
    machine = Machine("bench-idle-peers")
    try:
        machine.point_at(server.host)
        stripped_in(machine, RELEASE_EXE if os.path.exists(RELEASE_EXE) else KAVRIN_EXE, INSTALLED)
        server.config({"update": {"Kavrin": {"Kavrin": version_key(machine.host_path(INSTALLED))}}})
        stripped_in(machine, os.path.join(BUILD_DIR, "tests", "bench", "mainwnd", "bench_bare_dialog.exe"), BARE)
        app_total, bare_total = [], []
        for r in range(rounds):
            app = launcher_round(machine)
            bare = bare_round(machine)
            app["launcher"] = app["main"] + app["login"]
            app_total.append(app["launcher"] + app["wineserver"])
            bare_total.append(bare["bare"] + bare["wineserver"])
            print("round %d: launcher %.2f %% (main window %.2f, login window %.2f) + wineserver %.2f %% (peers "
                  "%.2f %%); four bare dialogs %.2f %% + wineserver %.2f %%"
                  % (r, app["launcher"], app["main"], app["login"], app["wineserver"], app["peers"], bare["bare"],
                     bare["wineserver"]), flush=True)
        print("idle CPU with three tabs, launcher and wineserver: median %.2f %% of a core (%.2f-%.2f); four bare "
              "dialogs: %.2f %% (%.2f-%.2f); target <= 0.2 %%"
              % (statistics.median(app_total), min(app_total), max(app_total), statistics.median(bare_total),
                 min(bare_total), max(bare_total)))
    finally:
        machine.close()
        server.stop()


if __name__ == "__main__":
    main()
