"""Statistics pings and the DisableDays value under Wine, on fresh machines: the counter in
Statistic.ini under the install folder, the request the stand-in receives, and the registry value."""

import os
import re
import subprocess
import unittest

from e2elib import LAUNCHER_KEY, Machine, StandinProcess
from net.probe import run_probe


def counter(machine, key):
    path = os.path.join(machine.install_folder(), "Statistic.ini")
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-16") if raw.startswith(b"\xff\xfe") else raw.decode("latin-1")
    match = re.search(r"^\s*%s\s*=\s*(\S*)" % key, text, re.MULTILINE)
    return match.group(1) if match else None


class StatisticsTest(unittest.TestCase):
    def setUp(self):
        self.server = StandinProcess().start()
        self.addCleanup(self.server.stop)
        self.machine = Machine("net-stats-" + self._testMethodName[-12:])
        self.addCleanup(self.machine.close)
        self.machine.point_at(self.server.host)
        # The installation makes the folder; profile writes do not create folders.
        os.makedirs(self.machine.install_folder())

    def report(self, event):
        result = run_probe(self.machine, "report", event)
        self.assertEqual(result, {"started": "1", "argument_taken_clear": "1", "finished": "1"})

    def test_install_ping_counts_1_on_a_fresh_machine_and_2_after_a_reinstall(self):
        self.report("install")
        [ping] = self.server.log("/install.htm")
        self.assertEqual(ping["args"], [["tag", "kavrin"], ["ver", "3.0.0.1"], ["count", "1"]])
        self.assertEqual(ping["user_agent"], "Dovra")
        self.assertEqual(counter(self.machine, "Inst"), "1")
        # Uninstallation removes the launcher's key but leaves Statistic.ini with its counters.
        subprocess.run(["wine", "reg", "delete", LAUNCHER_KEY, "/f"], env=self.machine.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.report("install")
        pings = self.server.log("/install.htm")
        self.assertEqual([p["args"][2] for p in pings], [["count", "1"], ["count", "2"]])
        self.assertEqual(counter(self.machine, "Inst"), "2")

    def test_each_event_has_its_own_counter_and_address(self):
        for event in ("sibling", "start", "start", "uninstall"):
            self.report(event)
        active = self.server.log("/active.htm")
        self.assertEqual([p["query"] for p in active],
                         ["tag=websina&ver=3.0.0.1&count=1", "tag=kavrin&ver=3.0.0.1&count=1",
                          "tag=kavrin&ver=3.0.0.1&count=2"])
        self.assertEqual(self.server.log("/uninstall.htm")[0]["query"], "tag=kavrin&ver=3.0.0.1&count=1")
        self.assertEqual([counter(self.machine, k) for k in ("Morvane", "Game", "UnInst", "Inst")],
                         ["1", "2", "1", None])

    def test_counter_is_written_even_when_the_server_is_unreachable(self):
        self.machine.point_at("127.0.0.1:1")
        self.report("start")
        self.report("start")
        self.assertEqual(counter(self.machine, "Game"), "2")
        self.assertEqual(self.server.log(), [])


class DisableDaysTest(unittest.TestCase):
    def test_three_weekdays_from_the_unseeded_runtime_generator(self):
        with Machine("net-disabledays") as machine:
            self.assertEqual(run_probe(machine, "disabledays"), {"ok": "1"})
            text = machine.reg_query(LAUNCHER_KEY, "DisableDays")
            self.assertIsNotNone(text)
            match = re.search(r"DisableDays\s+REG_BINARY\s+([0-9A-Fa-f]+)", text)
            self.assertIsNotNone(match, text)
            value = bytes.fromhex(match.group(1))
        self.assertEqual(len(value), 4)
        b, a, c, zero = value
        self.assertEqual(zero, 0)
        self.assertTrue(all(d < 7 for d in (a, b, c)))
        self.assertNotEqual(b, a)
        self.assertNotEqual(c, a)
        # A fresh process's rand() starts 41, 18467: A and B follow from the milliseconds alone.
        possible = set()
        for ms in range(1000):
            ea = (41 + 7 - ms) % (1 << 32) % 7
            eb = (18467 + 7 - ms) % (1 << 32) % 7
            ec = ms % 7
            ec = (ec + 6) % 7 if ec == ea else ec
            eb = (eb + 1) % 7 if eb == ea else eb
            possible.add(bytes([eb, ea, ec, 0]))
        self.assertIn(value, possible)


if __name__ == "__main__":
    unittest.main()
