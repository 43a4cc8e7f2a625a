"""A running launcher's main window from outside: finding and measuring it, attaching scripted game
windows to it, and closing it through its confirmation."""

import os
import re
import subprocess
import tempfile
import time

from e2elib import BUILD_DIR

PROBE = os.path.join(BUILD_DIR, "tests", "win", "mainwnd", "MainWndProbe.exe")
DIALOG_BUTTON = os.path.join(BUILD_DIR, "tests", "win", "setup", "DialogButton.exe")
CAPTION = "Morvane - Tessaly"
YES_BUTTON = 5000


def _fields(text):
    return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", text)}


def find_main(machine, timeout=60):
    """The main window's handle and rectangle ({"hwnd", "x", "y", "w", "h"}), or None."""
    code, out = machine.output_of([PROBE, "find"], timeout=timeout)
    return _fields(out) if code == 0 else None


def main_rect(machine, hwnd):
    code, out = machine.output_of([PROBE, "rect", str(hwnd)])
    return _fields(out) if code == 0 else None


def close_main(machine, hwnd):
    """WM_CLOSE to the main window, then "是" in the confirmation it asks; True when both happened."""
    if machine.output_of([PROBE, "close", str(hwnd)])[0] != 0:
        return False
    code, _ = machine.output_of([DIALOG_BUTTON, CAPTION, str(YES_BUTTON)], timeout=60)
    return code == 0


def caption_close(machine, hwnd):
    """The caption's close request (SC_CLOSE, lParam 0): without tabs it ends the launcher unasked."""
    return machine.output_of([PROBE, "sysclose", str(hwnd)])[0] == 0


class Peer:
    """A scripted game window of its own process attached to the main window ("label|title|mode")."""

    def __init__(self, machine, hwnd, script):
        self.out = tempfile.TemporaryFile()
        env = dict(machine.env, KAVRIN_CHILD_SCRIPT=script)
        env.pop("KAVRIN_CHILD_REPORT", None)
        self.proc = subprocess.Popen(["wine", PROBE, "peer", "/%d" % hwnd], env=env, stdin=subprocess.DEVNULL,
                                     stdout=self.out, stderr=subprocess.DEVNULL)

    def lines(self):
        self.out.seek(0)
        return self.out.read().decode("utf-8", "replace").splitlines()

    def wait_line(self, prefix, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(line.startswith(prefix) for line in self.lines()):
                return True
            time.sleep(0.1)
        return False

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.out.close()


def end_start(machine, proc, timeout=120):
    """Lets a launcher start run to its end: a start that opens the main window (its own, or that of
    the launcher it relaunched) has it closed through the caption, which ends it unasked while it has
    no tabs. A main window that an update's answer ends on its own may be followed by another (the
    swap failed): each is closed until the start has ended. Returns proc's exit code and the seconds
    until the first main window showed or proc ended."""
    started = time.monotonic()
    deadline = started + timeout
    seconds = None
    ended_by_close = False
    while time.monotonic() < deadline and proc.poll() is None:
        main = find_main(machine, timeout=60)
        if seconds is None and (main is not None or proc.poll() is not None):
            seconds = time.monotonic() - started
        if main is None:
            continue
        caption_close(machine, main["hwnd"])
        try:
            proc.wait(timeout=5)
            ended_by_close = True
        except subprocess.TimeoutExpired:
            pass
    if seconds is None:
        seconds = time.monotonic() - started
    if not ended_by_close:
        # It ended by itself, after a swap: the launcher it relaunched is closed too.
        main = find_main(machine, timeout=60)
        if main is not None:
            caption_close(machine, main["hwnd"])
    try:
        code = proc.wait(timeout=max(1, deadline - time.monotonic()))
    finally:
        if proc.poll() is None:
            proc.kill()
    return code, seconds
