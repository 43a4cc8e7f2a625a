"""Benchmark, run by hand: the launcher's start to its first login window and the private memory
of its two processes, against bare programs (bench_start.exe, StartBench.cpp). Installs stripped
copies of Kavrin.exe and the bare programs into a fresh machine pointed at the stand-in servers
(stripped: Wine loads debug sections into private memory with the image).

    DISPLAY=:N /usr/bin/python3 tests/bench/mainwnd/start_bench.py [rounds]   (after the windows build)

The launcher is build/windows-release/Kavrin.exe when that exists, else a stripped copy of
build/windows/Kavrin.exe.
"""

import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, version_key  # noqa: E402

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
RELEASE_EXE = os.path.join(ROOT, "build", "windows-release", "Kavrin.exe")
BENCH = os.path.join(BUILD_DIR, "tests", "bench")


def stripped_in(machine, source, windows_path):
    dest = machine.host_path(windows_path)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug", "-o", dest, source], check=True)
    return windows_path


def main():
    rounds = sys.argv[1] if len(sys.argv) > 1 else "7"
    launcher = RELEASE_EXE if os.path.exists(RELEASE_EXE) else KAVRIN_EXE
    server = StandinProcess().start()
    machine = Machine("bench-start")
    try:
        machine.point_at(server.host)
        stripped_in(machine, launcher, INSTALLED)
        # No update is due: the check finds the installed copy's own version.
        server.config({"update": {"Kavrin": {"Kavrin": version_key(machine.host_path(INSTALLED))}}})
        bench = stripped_in(machine, os.path.join(BENCH, "mainwnd", "bench_start.exe"), r"C:\bench\bench_start.exe")
        stripped_in(machine, os.path.join(BENCH, "mainwnd", "bench_bare_dialog.exe"), r"C:\bench\bench_bare_dialog.exe")
        host = stripped_in(machine, os.path.join(BENCH, "login", "bench_bare_browser.exe"),
                           r"C:\bench\bench_bare_browser.exe")
        print("launcher: %s (%d bytes stripped)" % (launcher, os.path.getsize(machine.host_path(INSTALLED))))
        code, out = machine.output_of([bench, "measure", rounds, INSTALLED, host], timeout=1800)
        print(out, end="")
        sys.exit(code)
    finally:
        machine.close()
        server.stop()


if __name__ == "__main__":
    main()
