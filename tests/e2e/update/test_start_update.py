"""The real Kavrin.exe, signed per run, started through its shortcut's argument with an update due:
a failed download changes nothing and leaves UpdTime unwritten; a download signed by the same
publisher is swapped in and the new executable starts by itself (mode Installed, which sends its
own "Game" ping); on the same UTC day no further automatic check runs. The check runs beside the
main window and its first login: an update found due while the login is up ends that login and its
main window, and is swapped in as before. An update host that takes the connection and never
answers holds the start up only for a bounded time."""

import os
import subprocess
import time
import unittest

from e2elib import KAVRIN_EXE, LAUNCHER_KEY, Machine, StandinProcess, wait_until
from mainwnd.mainwin import caption_close, end_start, find_main
from update.signing import Keys

INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
START_TIMEOUT = 120


def logins(machine):
    """Linux pids of this machine's login processes ("/newgm" children of a main window)."""
    out = subprocess.run(["ps", "-eo", "pid=,args="], capture_output=True, text=True).stdout
    found = set()
    for line in out.splitlines():
        pid, _, args = line.strip().partition(" ")
        if "/newgm" not in args:
            continue
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("WINEPREFIX=" + machine.prefix + "\0").encode() in f.read():
                    found.add(int(pid))
        except OSError:
            pass
    return found


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class StartWithUpdate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = Keys()
        cls.old = read(cls.keys.a.sign(KAVRIN_EXE, cls.keys.path("old.exe"), "launcher"))
        cls.server = StandinProcess().start()
        cls.new = read(cls.keys.a.sign(KAVRIN_EXE, os.path.join(cls.server.state_dir, "NewKavrin.exe"),
                                       "new launcher", version="3.0.0.2"))
        cls.keys.b.sign(KAVRIN_EXE, os.path.join(cls.server.state_dir, "Foreign.exe"), "new launcher")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.keys.close()

    def machine(self, name):
        machine = Machine(name)
        self.addCleanup(machine.close)
        machine.point_at(self.server.host)
        machine.copy_in(self.keys.path("old.exe"), INSTALLED)
        return machine

    def start(self, machine, trace=None):
        """Runs a shortcut start to its end; with trace, Wine's record of the processes it creates
        goes into that file."""
        env = dict(machine.env, WINEDEBUG="+process") if trace else machine.env
        with open(trace or os.devnull, "wb") as err:
            proc = subprocess.Popen(["wine", INSTALLED, "/KavrinD"], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=err)
            return end_start(machine, proc, START_TIMEOUT)

    def test_update_due_at_a_shortcut_start(self):
        self.server.reset()
        machine = self.machine("update-start")
        installed = machine.host_path(INSTALLED)
        folder = os.path.dirname(installed)

        self.server.set_fault("/download/NewKavrin.exe", "404", times=1)
        code, _ = self.start(machine)
        self.assertEqual(code, 0)
        self.assertEqual(read(installed), self.old)
        self.assertIsNone(machine.reg_query(LAUNCHER_KEY, "UpdTime"))
        self.assertEqual(len(self.server.log("/update/ConfigKavrin.htm")), 1)

        self.server.clear_log()
        trace = self.keys.path("process.log")
        code, _ = self.start(machine, trace)
        self.assertEqual(code, 0)
        self.assertEqual(read(installed), self.new)
        self.assertEqual(read(os.path.join(folder, "OldKavrin.exe")), self.old)
        self.assertIsNotNone(machine.reg_query(LAUNCHER_KEY, "UpdTime"))
        # The executable now at the launcher's path was started without arguments.
        with open(trace, encoding="utf-8", errors="replace") as f:
            created = [line for line in f if "CreateProcessInternalW" in line and "Kavrin.exe" in line]
        self.assertTrue(any('cmdline L"\\"C:\\\\ProgramData\\\\Morvane\\\\GameLogin\\\\Kavrin.exe\\""' in line
                            for line in created), "".join(created))
        # The old process sends no ping of its own; only the relaunched one counts the start (once
        # a main window keeps it running long enough for its ping).
        time.sleep(3)
        self.assertLessEqual(len(self.server.log("/active.htm")), 1)
        self.assertEqual([e["path"] for e in self.server.log()][:2], ["/update/ConfigKavrin.htm", "/download/NewKavrin.exe"])

        self.server.clear_log()
        self.assertEqual(self.start(machine)[0], 0)
        self.assertEqual(self.server.log("/update/ConfigKavrin.htm"), [], "checked again on the same UTC day")

    def test_update_found_while_the_login_is_up_ends_it_and_is_swapped_in(self):
        self.server.reset()
        machine = self.machine("update-login")
        installed = machine.host_path(INSTALLED)
        # The answer takes about five seconds: the main window and the first login come before it.
        self.server.set_fault("/update/ConfigKavrin.htm", "slow", chunk=16, delay=0.8, times=1)
        proc = machine.start([INSTALLED, "/KavrinD"])
        try:
            login = wait_until(lambda: logins(machine), timeout=START_TIMEOUT)
            self.assertTrue(login, "no login while the check ran")
            self.assertIsNone(proc.poll(), "the start ended before its login came")
            self.assertEqual(read(installed), self.old)
            self.assertEqual(proc.wait(timeout=START_TIMEOUT), 0)
        finally:
            if proc.poll() is None:
                proc.kill()
        # The login went with its main window; the relaunched launcher has its own.
        self.assertTrue(wait_until(lambda: not (login & logins(machine)), timeout=10), "the login outlived the start")
        self.assertEqual(read(installed), self.new)
        self.assertIsNotNone(machine.reg_query(LAUNCHER_KEY, "UpdTime"))
        main = find_main(machine, timeout=START_TIMEOUT)
        self.assertIsNotNone(main, "the relaunched launcher shows no main window")
        time.sleep(3)
        # Only the relaunched start counts itself.
        self.assertLessEqual(len(self.server.log("/active.htm")), 1)
        caption_close(machine, main["hwnd"])

    def test_update_mode_keeps_a_launcher_when_nothing_is_swapped(self):
        # The menu's "更新" ends the running launcher and starts this mode: whatever keeps the swap
        # from happening, the player is left with a main window, and the launcher stays as it was.
        cases = [
            ("no update", {"update": {"Kavrin": {"UpdAddr": ""}}}, None),
            ("404", {}, "404"),
            ("refused", {"update": {"Kavrin": {"UpdAddr": "http://{host}/download/Foreign.exe"}}}, None),
        ]
        machine = self.machine("update-mode")
        installed = machine.host_path(INSTALLED)
        for name, config, fault in cases:
            with self.subTest(case=name):
                self.server.reset()
                if config:
                    self.server.config(config)
                if fault:
                    self.server.set_fault("/download/NewKavrin.exe", fault)
                proc = machine.start([INSTALLED, "/update"])
                try:
                    main = find_main(machine, timeout=START_TIMEOUT)
                    self.assertIsNotNone(main, "no main window")
                    self.assertTrue(caption_close(machine, main["hwnd"]))
                    self.assertEqual(proc.wait(timeout=60), 0)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                self.assertEqual(read(installed), self.old)
                self.assertEqual(sorted(os.listdir(os.path.dirname(installed))).count("NewKavrin.exe"), 0)
                self.assertIsNone(machine.reg_query(LAUNCHER_KEY, "UpdTime"))

    def test_unresponsive_update_host_holds_the_start_up_only_briefly(self):
        self.server.reset()
        machine = self.machine("update-silent")
        self.server.set_fault("/update/ConfigKavrin.htm", "silent", hold=300)
        code, seconds = self.start(machine)
        print("start with a silent update host: %.1f s" % seconds)
        self.assertEqual(code, 0)
        self.assertLess(seconds, 30)
        self.assertEqual(read(machine.host_path(INSTALLED)), self.old)


if __name__ == "__main__":
    unittest.main()
