"""Benchmark, run by hand: the launcher's start to its first login window and the private memory
of its two processes, against bare programs (bench_start.exe, StartBench.cpp). Installs stripped
copies of Kavrin.exe and the bare programs into a fresh machine pointed at the stand-in servers
(stripped: Wine loads debug sections into private memory with the image).

    DISPLAY=:N /usr/bin/python3 tests/bench/mainwnd/start_bench.py [rounds] [--against OLD.exe]

The launcher is build/windows-release/Kavrin.exe when that exists, else a stripped copy of
build/windows/Kavrin.exe. With --against, another build of the launcher is measured in the same
run, the two alternated round by round, each against the same bare programs.

As on a player's machine, every start makes the real update check over loopback: the stand-in
serves the installed copy's own version key, so no update is due; the run ends by saying how many
checks the stand-in answered.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, version_key  # noqa: E402

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
RELEASE_EXE = os.path.join(ROOT, "build", "windows-release", "Kavrin.exe")
BENCH = os.path.join(BUILD_DIR, "tests", "bench")
ROUND = re.compile(r"round \d+: login window (\d+) ms \(bare (\d+)\), own window (\d+) ms \(bare (\d+)\)")


def stripped_in(machine, source, windows_path):
    dest = machine.host_path(windows_path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug", "-o", dest, source], check=True)
    return windows_path


def install(machine, server, launcher):
    """The launcher at its installed path, and the stand-in's version key made its own."""
    stripped_in(machine, launcher, INSTALLED)
    server.config({"update": {"Kavrin": {"Kavrin": version_key(machine.host_path(INSTALLED))}}})


def ratios(values):
    values = sorted(values)
    return "%.2f (%.2f-%.2f) over %d rounds" % (values[len(values) // 2], values[0], values[-1], len(values))


def alternate(machine, server, bench, host, launchers, rounds):
    """Round by round, each launcher in turn; prints each one's start ratios."""
    figures = {name: [] for name, _ in launchers}
    for r in range(rounds):
        for name, launcher in launchers:
            install(machine, server, launcher)
            args = [bench, "measure", "1", INSTALLED, host] + ([] if r == 0 and name == launchers[0][0] else ["nowarm"])
            code, out = machine.output_of(args, timeout=600)
            match = ROUND.search(out)
            if code != 0 or not match:
                print(out, end="")
                return 1
            login, bare_login, own, bare_own = (int(v) for v in match.groups())
            figures[name].append((login / bare_login, own / bare_own))
            print("round %d %s: login window %d ms (bare %d), main window %d ms (bare %d)" % (
                r, name, login, bare_login, own, bare_own), flush=True)
    for name, values in figures.items():
        print("%s: start to the login window %s; to the main window %s; targets <= 1.3" % (
            name, ratios([v[0] for v in values]), ratios([v[1] for v in values])))
    return 0


def main():
    args = sys.argv[1:]
    against = None
    if "--against" in args:
        i = args.index("--against")
        against = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    rounds = args[0] if args else "7"
    launcher = RELEASE_EXE if os.path.exists(RELEASE_EXE) else KAVRIN_EXE
    server = StandinProcess().start()
    machine = Machine("bench-start")
    try:
        machine.point_at(server.host)
        install(machine, server, launcher)
        bench = stripped_in(machine, os.path.join(BENCH, "mainwnd", "bench_start.exe"), r"C:\bench\bench_start.exe")
        stripped_in(machine, os.path.join(BENCH, "mainwnd", "bench_bare_dialog.exe"), r"C:\bench\bench_bare_dialog.exe")
        host = stripped_in(machine, os.path.join(BENCH, "login", "bench_bare_browser.exe"),
                           r"C:\bench\bench_bare_browser.exe")
        print("launcher: %s (%d bytes stripped)" % (launcher, os.path.getsize(machine.host_path(INSTALLED))))
        if against:
            code = alternate(machine, server, bench, host, [("new", launcher), ("old", against)], int(rounds))
        else:
            code, out = machine.output_of([bench, "measure", rounds, INSTALLED, host], timeout=1800)
            print(out, end="")
        checks = server.log("/update/ConfigKavrin.htm")
        print("update checks answered by the stand-in: %d" % len(checks))
        sys.exit(code)
    finally:
        machine.close()
        server.stop()


if __name__ == "__main__":
    main()
