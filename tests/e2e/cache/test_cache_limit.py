"""The browser cache limit a window-opening start of Kavrin.exe sets: written into the user's cache
key when that key exists, and the key not created when it does not."""

import os
import subprocess
import unittest

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, version_key
from mainwnd.mainwin import close_main, find_main

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
CONTENT_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings\5.0\Cache\Content"
RUN_TIMEOUT = 60
# Clicks a button of the launcher's message box (caption, button id).
DIALOG_BUTTON = os.path.join(BUILD_DIR, "tests", "win", "setup", "DialogButton.exe")
CAPTION = "Morvane - Tessaly"
OK_BUTTON = 5000


class CacheLimit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standin = StandinProcess().start()
        # No update is due for the automatic check of a shortcut start.
        cls.standin.config({"update": {"Kavrin": {"Kavrin": version_key(KAVRIN_EXE)}}})
        cls.machine = Machine("cache-limit")
        cls.machine.point_at(cls.standin.host)
        cls.machine.copy_in(KAVRIN_EXE, INSTALLED)

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.standin.stop()

    def start_mode(self, *args, answer=None):
        proc = self.machine.start([INSTALLED] + list(args))
        try:
            # A box to answer, the main window to close, or the one and then the other.
            for step in answer if isinstance(answer, tuple) else (answer,):
                if step == "main":
                    # The main window stays until it is closed (and the close confirmed).
                    main = find_main(self.machine)
                    self.assertIsNotNone(main, "no main window")
                    self.assertTrue(close_main(self.machine, main["hwnd"]), "the close was not confirmed")
                elif step is not None:
                    clicked = subprocess.run(["wine", DIALOG_BUTTON, CAPTION, str(step)], env=self.machine.env,
                                             timeout=RUN_TIMEOUT, stdin=subprocess.DEVNULL,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    self.assertEqual(clicked.returncode, 0, "no message box to answer")
            self.assertEqual(proc.wait(timeout=RUN_TIMEOUT), 0)
        finally:
            if proc.poll() is None:
                proc.kill()

    def test_written_into_an_existing_key_in_every_window_mode(self):
        # The update mode always tries an update; an unsigned launcher says it cannot verify one and
        # opens its main window.
        for args, answer in ((["/KavrinD"], "main"), ([], "main"), (["/update"], (OK_BUTTON, "main")),
                             (["/newgm", "/0", "/0"], None), (["/gmhall", "/0"], None)):
            with self.subTest(args=args):
                self.machine.reg_add(CONTENT_KEY, "CacheLimit", "5", kind="REG_DWORD")
                self.start_mode(*args, answer=answer)
                out = self.machine.reg_query(CONTENT_KEY, "CacheLimit")
                self.assertIsNotNone(out)
                self.assertIn("REG_DWORD", out)
                self.assertIn("0x100000", out)

    def test_a_missing_key_stays_missing(self):
        self.machine.output_of(["reg", "delete", CONTENT_KEY, "/f"])
        self.assertIsNone(self.machine.reg_query(CONTENT_KEY))
        self.start_mode("/KavrinD", answer="main")
        self.assertIsNone(self.machine.reg_query(CONTENT_KEY))
