#!/usr/bin/env python3
"""Runs bench_download.exe under Wine against the stand-in server: the launcher's download path
(fetch on a worker, live progress bar and label on the window thread) and HttpGet alone against a
bare 64 KiB WinInet loop that reads as the launcher does, alternated round by round, for 5 MB and
50 MB at the update's 512-byte and the game hall's 1 KiB reads; prints each ratio's median with its
minimum and maximum over the rounds.

    python3 tests/bench/net/run_bench.py [rounds [sizes in MB, e.g. 5,50 [bench exe]]]

Needs the windows build and its clean template prefix (build/windows/wineprefix-clean, made by a
test run or tools/wine/make-prefix.sh), and a DISPLAY (tools/wine/start-xvfb.sh).
"""
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import BUILD_DIR, Machine, StandinProcess  # noqa: E402

BENCH = os.path.join(BUILD_DIR, "tests", "bench", "net", "bench_download.exe")


def run(machine, bench, mode, address, chunk):
    with tempfile.TemporaryFile() as out:
        code = subprocess.run(["wine", bench, mode, address, str(chunk), r"C:\bench.bin"], env=machine.env,
                              stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL, timeout=900).returncode
        out.seek(0)
        text = out.read().decode()
    if code != 0:
        raise RuntimeError("%s %s ended with %d" % (mode, address, code))
    values = dict(part.split("=") for part in text.split())
    return float(values["seconds"])


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    sizes = [int(mb) << 20 for mb in sys.argv[2].split(",")] if len(sys.argv) > 2 else [5 << 20, 50 << 20]
    bench = sys.argv[3] if len(sys.argv) > 3 else BENCH
    with StandinProcess() as server, Machine("bench-download") as machine:
        for size in sizes:
            for chunk in (512, 1024):
                address = server.url("/download/bench.bin?size=%d" % size)
                times = {"plain": [], "bare": [], "fetch": [], "worker": []}
                run(machine, bench, "bare", address, chunk)  # warm-up
                for _ in range(rounds):
                    for mode in ("plain", "bare", "fetch", "worker"):
                        times[mode].append(run(machine, bench, mode, address, chunk))
                bare = statistics.median(times["bare"])
                caller = "update" if chunk == 512 else "hall"
                print("%3d MB, %s (%d B reads): bare 64 KiB loop %.3f s (%.0f MB/s); HttpGet alone %s; on a worker "
                      "with progress %.3f s, %s; (the loop without asking first: %.3f s)"
                      % (size >> 20, caller, chunk, bare, size / bare / 1e6, ratio(times["fetch"], times["bare"]),
                         statistics.median(times["worker"]), ratio(times["worker"], times["bare"]),
                         statistics.median(times["plain"])), flush=True)


def ratio(times, bare):
    """Median of the round-by-round ratios, with their minimum and maximum."""
    ratios = [t / b for t, b in zip(times, bare)]
    return "%.2fx (%.2f-%.2f)" % (statistics.median(ratios), min(ratios), max(ratios))


if __name__ == "__main__":
    main()
