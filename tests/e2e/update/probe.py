"""Runs tests/win/update's update_probe.exe (or a signed copy of it) and reads its key=value lines."""

import os
import subprocess
import tempfile

from e2elib import BUILD_DIR

PROBE = os.path.join(BUILD_DIR, "tests", "win", "update", "update_probe.exe")


def run_probe(machine, exe, *args, timeout=120):
    """exe: a C:\\ path inside the machine."""
    with tempfile.TemporaryFile() as out:
        proc = subprocess.run(["wine", exe] + list(args), env=machine.env, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.DEVNULL, timeout=timeout)
        out.seek(0)
        text = out.read().decode("utf-8", "replace")
    if proc.returncode != 0:
        raise AssertionError("update_probe %s ended with %d: %s" % (" ".join(args), proc.returncode, text))
    values = {}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value.strip()
    return values
