"""The real Kavrin.exe started as the installed copy from the desktop shortcut's command line shows
its main window 1 x 1, starts its first child, sends its "Game" ping, adopts no game window of a
process it did not start and ends with code 0 once its close is confirmed."""

import re
import subprocess
import threading
import time
import unittest

from e2elib import KAVRIN_EXE, Machine, StandinProcess, version_key
from mainwnd.mainwin import Peer, close_main, find_main, main_rect

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"


def newgm_children(prefix, pids_seen):
    """Adds this machine's launcher processes started with /newgm that `ps` shows now (Wine shows
    the Windows command line); processes of other prefixes are told apart by their WINEPREFIX."""
    out = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
    for line in out.splitlines():
        pid, _, args = line.strip().partition(" ")
        if "Kavrin.exe /newgm" not in args or pid in pids_seen:
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if ("WINEPREFIX=" + prefix).encode() in env:
            pids_seen[pid] = args


class MainWindow(unittest.TestCase):
    def setUp(self):
        self.server = StandinProcess().start()
        # No update is due for the automatic check of a shortcut start.
        self.server.config({"update": {"Kavrin": {"Kavrin": version_key(KAVRIN_EXE)}}})
        self.addCleanup(self.server.stop)
        self.machine = Machine("mainwnd")
        self.addCleanup(self.machine.close)
        self.machine.point_at(self.server.host)
        self.machine.copy_in(KAVRIN_EXE, INSTALLED)

    def test_shortcut_start_tabs_and_confirmed_close(self):
        children = {}
        watching = threading.Event()

        def watch():
            # The first child ends at once today (there is no login window yet): look often.
            while not watching.is_set():
                newgm_children(self.machine.prefix, children)
                time.sleep(0.03)

        watcher = threading.Thread(target=watch)
        watcher.start()
        launcher = self.machine.start([INSTALLED, "/KavrinD"])
        self.addCleanup(lambda: launcher.poll() is None and launcher.kill())
        try:
            main = find_main(self.machine)
            self.assertIsNotNone(main, "no main window")
            self.assertEqual((main["x"], main["y"], main["w"], main["h"]), (0, 0, 1, 1))
            time.sleep(4)
        finally:
            watching.set()
            watcher.join()
        self.assertEqual(len(children), 1, children)
        [args] = children.values()
        self.assertTrue(args.endswith("/newgm /%d /0" % main["hwnd"]), args)
        [ping] = self.server.wait_for("/active.htm", timeout=20)
        self.assertEqual(ping["args"][0], ["tag", "kavrin"])

        # A game window of a process the launcher never started is not adopted: no tab, no growth.
        stranger = Peer(self.machine, main["hwnd"], "P1||tab")
        self.addCleanup(stranger.stop)
        self.assertTrue(stranger.wait_line("P1 attached"), stranger.lines())
        time.sleep(1)
        rect = main_rect(self.machine, main["hwnd"])
        self.assertTrue(rect and (rect["w"], rect["h"]) == (1, 1), rect)

        self.assertTrue(close_main(self.machine, main["hwnd"]))
        self.assertEqual(launcher.wait(timeout=30), 0)

if __name__ == "__main__":
    unittest.main()
