"""Runs tests/win/net's net_probe.exe in a machine and reads back its key=value lines."""

import os
import subprocess
import sys
import tempfile

from e2elib import BUILD_DIR

PROBE = os.path.join(BUILD_DIR, "tests", "win", "net", "net_probe.exe")
STARTED = "probe=started"


def _run_once(machine, args, timeout):
    # Files, not pipes: Wine's helper processes inherit the output and outlive the program.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        proc = subprocess.run(["wine", PROBE] + list(args), env=machine.env, stdin=subprocess.DEVNULL, stdout=out,
                              stderr=err, timeout=timeout)
        out.seek(0)
        err.seek(0)
        return (proc.returncode, out.read().decode("utf-8", "replace"),
                err.read().decode("utf-8", "replace"))


def run_probe(machine, *args, timeout=120):
    """The probe's key=value lines. The probe prints its start marker before anything else, so a run
    without it never got to the program: Wine's loader could not start it (seen under load as exit
    code 1 and no output, "wine: failed to start" on stderr). Such a run is repeated once; every
    run that reached the program counts as it ended."""
    for attempt in range(2):
        code, text, errors = _run_once(machine, args, timeout)
        lines = text.splitlines()
        if lines and lines[0].strip() == STARTED:
            break
        if attempt == 0:
            sys.stderr.write("net_probe %s did not start (%d): %s; once more\n"
                             % (" ".join(args), code, errors.strip()[-300:]))
    else:
        raise AssertionError("net_probe %s did not start twice (%d): %s %s"
                             % (" ".join(args), code, text, errors.strip()[-300:]))
    if code != 0:
        raise AssertionError("net_probe %s ended with %d: %s %s" % (" ".join(args), code, text, errors.strip()[-300:]))
    values = {}
    for line in lines[1:]:
        key, sep, value = line.partition("=")
        if sep:
            values[key.strip()] = value.strip()
    return values


def unhex(text):
    return bytes.fromhex(text).decode("utf-8")
