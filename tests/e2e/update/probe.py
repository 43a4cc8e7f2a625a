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


def assert_swaps(test, folder, cases):
    """Each (name, expected) of cases: a copy of test's launcher in folder\\name swaps in the server's
    /download/name.exe or refuses it, and afterwards holds that file or is still itself."""
    for name, expected in cases:
        with test.subTest(update=name):
            exe = "%s\\%s\\Kavrin.exe" % (folder, name)
            test.machine.copy_in(test.files["launcher"], exe)
            values = run_probe(test.machine, exe, "swap", test.server.url("/download/%s.exe" % name))
            test.assertEqual(values["swap"], expected)
            with open(test.machine.host_path(exe), "rb") as f:
                now = f.read()
            wanted = test.keys.path(name + ".exe") if expected == "swapped" else test.files["launcher"]
            with open(wanted, "rb") as f:
                test.assertEqual(now, f.read())
