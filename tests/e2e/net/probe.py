"""Runs tests/win/net's net_probe.exe in a machine and reads back its key=value lines."""

import os
import subprocess
import tempfile

from e2elib import BUILD_DIR

PROBE = os.path.join(BUILD_DIR, "tests", "win", "net", "net_probe.exe")


def run_probe(machine, *args, timeout=120):
    # A file, not a pipe: Wine's helper processes inherit the output and outlive the program.
    with tempfile.TemporaryFile() as out:
        proc = subprocess.run(["wine", PROBE] + list(args), env=machine.env, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.DEVNULL, timeout=timeout)
        out.seek(0)
        text = out.read().decode("utf-8", "replace")
    if proc.returncode != 0:
        raise AssertionError("net_probe %s ended with %d: %s" % (" ".join(args), proc.returncode, text))
    values = {}
    for line in text.splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value.strip()
    return values


def unhex(text):
    return bytes.fromhex(text).decode("utf-8")
