"""The real Kavrin.exe started as the installed copy from the desktop shortcut's command line shows
its main window 1 x 1, starts its first child, sends its "Game" ping, takes scripted game windows as
tabs and ends with code 0 once its close is confirmed."""

import re
import subprocess
import threading
import time
import unittest

from e2elib import KAVRIN_EXE, Machine, StandinProcess, wait_until
from mainwnd.mainwin import Peer, close_main, find_main, main_rect

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"


def newgm_children(pids_seen):
    """Adds the launcher processes started with /newgm that `ps` shows now; Wine shows the Windows
    command line."""
    out = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
    for line in out.splitlines():
        pid, _, args = line.strip().partition(" ")
        if "Kavrin.exe /newgm" in args and "GameLogin" in args:
            pids_seen[pid] = args


class MainWindow(unittest.TestCase):
    def setUp(self):
        self.server = StandinProcess().start()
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
                newgm_children(children)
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

        # A game window attaches: the window takes its working size.
        first = Peer(self.machine, main["hwnd"], "P1|1服 alice|tab")
        self.addCleanup(first.stop)
        self.assertTrue(first.wait_line("P1 attached"), first.lines())
        grown = wait_until(lambda: (lambda r: r if r and r["w"] > 1 else None)(main_rect(self.machine, main["hwnd"])))
        self.assertTrue(grown and grown["w"] >= 672 and grown["h"] >= 260, grown)
        # The same account again is refused.
        second = Peer(self.machine, main["hwnd"], "P2|1服 alice|tab")
        self.addCleanup(second.stop)
        self.assertTrue(second.wait_line("P2 title=0"), second.lines())
        self.assertTrue(first.wait_line("P1 mute=0"), first.lines())

        self.assertTrue(close_main(self.machine, main["hwnd"]))
        self.assertEqual(launcher.wait(timeout=30), 0)
        # The exit detached the tab and closed it.
        self.assertTrue(first.wait_line("P1 close parent=1"), first.lines())


if __name__ == "__main__":
    unittest.main()
