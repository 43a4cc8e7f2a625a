#!/usr/bin/env python3
"""Runs bench_download.exe under Wine against the stand-in server: the launcher's download path
(fetch on a worker, live progress bar and label on the window thread) against the bare read loop,
interleaved, for 5 MB and 50 MB at 512 B and 1 KiB chunks; prints medians and ratios.

    python3 tests/bench/download/run_bench.py [rounds]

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

BENCH = os.path.join(BUILD_DIR, "tests", "bench", "download", "bench_download.exe")


def run(machine, mode, address, chunk):
    with tempfile.TemporaryFile() as out:
        code = subprocess.run(["wine", BENCH, mode, address, str(chunk), r"C:\bench.bin"], env=machine.env,
                              stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL, timeout=900).returncode
        out.seek(0)
        text = out.read().decode()
    if code != 0:
        raise RuntimeError("%s %s ended with %d" % (mode, address, code))
    values = dict(part.split("=") for part in text.split())
    return float(values["seconds"])


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    with StandinProcess() as server, Machine("bench-download") as machine:
        for size in (5 * 1024 * 1024, 50 * 1024 * 1024):
            for chunk in (512, 1024):
                address = server.url("/download/bench.bin?size=%d" % size)
                times = {"bare": [], "worker": []}
                run(machine, "bare", address, chunk)  # warm-up
                for _ in range(rounds):
                    for mode in ("bare", "worker"):
                        times[mode].append(run(machine, mode, address, chunk))
                bare = statistics.median(times["bare"])
                worker = statistics.median(times["worker"])
                print("%3d MB, %4d B chunks: bare %.2f s (%.1f MB/s), worker with progress %.2f s (%.1f MB/s): "
                      "%.2fx" % (size >> 20, chunk, bare, size / bare / 1e6, worker, size / worker / 1e6,
                                 worker / bare), flush=True)


if __name__ == "__main__":
    main()
