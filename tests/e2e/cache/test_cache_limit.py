"""The browser cache limit a window-opening start of Kavrin.exe sets: written into the user's cache
key when that key exists, and the key not created when it does not."""

import unittest

from e2elib import KAVRIN_EXE, Machine, StandinProcess

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
CONTENT_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Internet Settings\5.0\Cache\Content"
RUN_TIMEOUT = 60


class CacheLimit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standin = StandinProcess().start()
        cls.machine = Machine("cache-limit")
        cls.machine.point_at(cls.standin.host)
        cls.machine.copy_in(KAVRIN_EXE, INSTALLED)

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.standin.stop()

    def start_mode(self, *args):
        self.assertEqual(self.machine.run([INSTALLED] + list(args), timeout=RUN_TIMEOUT), 0)

    def test_written_into_an_existing_key_in_every_window_mode(self):
        for args in (["/KavrinD"], [], ["/update"], ["/newgm", "/0", "/0"], ["/gmhall", "/0"]):
            with self.subTest(args=args):
                self.machine.reg_add(CONTENT_KEY, "CacheLimit", "5", kind="REG_DWORD")
                self.start_mode(*args)
                out = self.machine.reg_query(CONTENT_KEY, "CacheLimit")
                self.assertIsNotNone(out)
                self.assertIn("REG_DWORD", out)
                self.assertIn("0x100000", out)

    def test_a_missing_key_stays_missing(self):
        self.machine.output_of(["reg", "delete", CONTENT_KEY, "/f"])
        self.assertIsNone(self.machine.reg_query(CONTENT_KEY))
        self.start_mode("/KavrinD")
        self.assertIsNone(self.machine.reg_query(CONTENT_KEY))
