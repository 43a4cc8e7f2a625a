"""Benchmark, run by hand: CPU time the launcher's processes take over 10 s while idle with three
tabs (the main window, whose 400 ms timer repeats the mute state, and three game windows whose
pages stay blank under Wine). The launcher is the test copy that plays the login page, started as
the installed copy from the shortcut's command line against the stand-in servers.

    DISPLAY=:N /usr/bin/python3 tests/bench/gamewnd/idle_cpu.py      (after the windows build)
"""

import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import Machine, StandinProcess, version_key, wait_until  # noqa: E402
from flow.test_flow import PAGE_PLAYER, PROBE, REPORT, SCRIPT, UM_NEWGAME, fields, login  # noqa: E402

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def launcher_pids(prefix):
    pids = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=" + prefix).encode() not in f.read():
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"GameLogin" in f.read():
                    pids.append(pid)
        except OSError:
            pass
    return pids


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


def main():
    server = StandinProcess().start()
    m = Machine("bench-idle")
    try:
        m.point_at(server.host)
        server.config({"update": {"Kavrin": {"Kavrin": version_key(PAGE_PLAYER)}}})
        m.copy_in(PAGE_PLAYER, INSTALLED)
        os.makedirs(m.host_path(r"C:\flow"), exist_ok=True)

        def play(text):
            with open(m.host_path(SCRIPT), "w", encoding="utf-8") as f:
                f.write(text)

        def frames(hwnd):
            return [l for l in m.output_of([PROBE, "frames", str(hwnd)])[1].splitlines() if l.startswith("frame")]

        play(login(1, "alice", "aaaa"))
        m.env["KAVRIN_PAGE_SCRIPT"] = SCRIPT
        m.env["KAVRIN_PAGE_REPORT"] = REPORT
        m.start([INSTALLED, "/KavrinD"])
        main_window = wait_until(lambda: (lambda o: fields(o) if o.startswith("main") else None)(
            m.output_of([PROBE, "main"])[1]), timeout=60)
        hwnd = main_window["hwnd"]
        assert wait_until(lambda: len(frames(hwnd)) == 1, timeout=60), "tab 1"
        for n, (account, middle) in enumerate([("bob", "bbbb"), ("carol", "cccc")], start=2):
            play(login(n, account, middle))
            m.output_of([PROBE, "post", str(hwnd), str(UM_NEWGAME), "1", "0"])
            assert wait_until(lambda: len(frames(hwnd)) == n, timeout=60), "tab %d" % n
        time.sleep(3)
        pids = launcher_pids(m.prefix)
        before = cpu_ticks(pids)
        time.sleep(10)
        used = (cpu_ticks(pids) - before) / CLOCK_TICKS
        print("launcher processes: %d; CPU over 10 s idle with three tabs: %.2f s (%.1f %% of one core)"
              % (len(pids), used, used * 10))
    finally:
        m.close()
        server.stop()


if __name__ == "__main__":
    main()
