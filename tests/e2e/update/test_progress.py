"""Download progress under Wine: with the bar (and label) on another thread than the fetch, each
percentage is sent once, in order, ending at 100 %, so a body of any size costs at most 101
messages per control."""

import unittest

from e2elib import Machine, StandinProcess
from update.probe import PROBE, run_probe


class DownloadProgress(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StandinProcess().start()
        cls.machine = Machine("update-progress")
        cls.machine.point_at(cls.server.host)
        cls.exe = cls.machine.copy_in(PROBE, r"C:\progress\Kavrin.exe")

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()

    def test_each_percentage_once(self):
        cases = [
            # caller, body size, chunk: every percentage passes when a chunk is under 1 %
            ("newexe", 100000, 101),
            ("newexe", 5 * 1024 * 1024, 101),
            ("hallexe", 5 * 1024 * 1024, 101),
            ("newexe", 2048, 4),  # 25, 50, 75, 100
        ]
        for caller, size, expected in cases:
            with self.subTest(caller=caller, size=size):
                values = run_probe(self.machine, self.exe, "progress", caller,
                                   self.server.url("/download/p.bin?size=%d" % size), timeout=300)
                self.assertEqual(values["ok"], "1")
                self.assertEqual(int(values["bar_messages"]), expected)
                self.assertEqual(values["bar_increasing"], "1")
                self.assertEqual(values["bar_last"], "100")
                if caller == "hallexe":
                    self.assertEqual(int(values["label_messages"]), expected)
                    self.assertEqual(bytes.fromhex(values["label_last"]).decode("utf-8"), "已加载  100%")
                else:
                    self.assertEqual(values["label_messages"], "0")


if __name__ == "__main__":
    unittest.main()
