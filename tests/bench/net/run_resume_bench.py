#!/usr/bin/env python3
"""A 50 MB program download cut at 40 MB, resumed at once: prints what the retry asked for and how
many body bytes the server sent on it (the goal: at most 11 MB), and that the file came whole.

    python3 tests/bench/net/run_resume_bench.py [size MB [cut MB]]

Needs the windows build and its clean template prefix (build/windows/wineprefix-clean).
"""
import os
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from e2elib import Machine, StandinProcess  # noqa: E402
from client import generated_body  # noqa: E402
from net.probe import run_probe  # noqa: E402


def main():
    size = (int(sys.argv[1]) if len(sys.argv) > 1 else 50) << 20
    cut = (int(sys.argv[2]) if len(sys.argv) > 2 else 40) << 20
    path = "/download/resume-bench.bin"
    with StandinProcess() as server, Machine("bench-resume") as machine:
        machine.point_at(server.host)
        server.set_fault(path, "short", sent=cut, times=1)
        started = time.monotonic()
        values = run_probe(machine, "get", "newexe", server.url("%s?size=%d" % (path, size)), "C:\\resume.bin",
                           timeout=900)
        seconds = time.monotonic() - started
        log = server.log(path)
        with open(machine.host_path("C:\\resume.bin"), "rb") as f:
            whole = f.read() == generated_body(size)
        print("ok=%s whole=%s requests=%d statuses=%s seconds=%.1f" % (values["ok"], whole, len(log),
                                                                        [e["status"] for e in log], seconds))
        for entry in log[1:]:
            headers = dict((k.lower(), v) for k, v in entry["headers"])
            start = int(headers.get("range", "bytes=0-")[len("bytes="):].rstrip("-"))
            sent = size - start if entry["status"] == 206 else size
            print("retry: Range %s, If-Range %s, body bytes sent %d (%.2f MB)"
                  % (headers.get("range"), headers.get("if-range"), sent, sent / (1 << 20)))


if __name__ == "__main__":
    main()
