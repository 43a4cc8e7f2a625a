#!/usr/bin/env python3
"""Runs bench_download.exe under Wine against the stand-in server: the launcher's download path
(fetch on a worker, live progress bar and label on the window thread) and HttpGet alone against the
bare read loop, interleaved, for 5 MB and 50 MB at 512 B and 1 KiB chunks; prints medians and ratios.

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
                times = {"bare": [], "fetch": [], "worker": []}
                run(machine, bench, "bare", address, chunk)  # warm-up
                for _ in range(rounds):
                    for mode in ("bare", "fetch", "worker"):
                        times[mode].append(run(machine, bench, mode, address, chunk))
                bare = statistics.median(times["bare"])
                fetch = statistics.median(times["fetch"])
                worker = statistics.median(times["worker"])
                print("%3d MB, %4d B chunks: bare %.2f s (%.1f MB/s); HttpGet alone %.2f s: %.2fx; on a worker with "
                      "progress %.2f s (%.1f MB/s): %.2fx" % (size >> 20, chunk, bare, size / bare / 1e6, fetch,
                                                             fetch / bare, worker, size / worker / 1e6, worker / bare),
                      flush=True)


if __name__ == "__main__":
    main()
