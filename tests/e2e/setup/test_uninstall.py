"""Uninstallation of an installed Kavrin.exe through its uninstall shortcut's command line, with
the skinned confirmation and final message answered from outside."""

import os

from e2elib import LAUNCHER_KEY, wait_until
from setup.setup_machine import (COMMON_DESKTOP, INSTALLED, LAUNCHER_NAME, NO, OK, START_MENU, UNINSTALL_NAME, YES,
                                 SetupCase, query_args)


class UninstallScenarios(SetupCase):
    def test_uninstall_answered_yes(self):
        m = self.installed_machine("setup-uninstall-yes")
        self.assertIsNotNone(m.reg_query(LAUNCHER_KEY))
        shortcuts = [m.host_path(COMMON_DESKTOP + "\\" + LAUNCHER_NAME + ".lnk"),
                     m.host_path(START_MENU + "\\" + LAUNCHER_NAME + ".lnk"),
                     m.host_path(START_MENU + "\\" + UNINSTALL_NAME + ".lnk")]
        # The downloaded halls go too, and nothing a link among them leads to.
        halls = m.host_path(r"C:\ProgramData\Morvane\GameLogin\Halls")
        os.makedirs(os.path.join(halls, "sub"))
        for name in ("Hall.exe", os.path.join("sub", "cfg1.tmp")):
            with open(os.path.join(halls, name), "wb") as f:
                f.write(b"hall")
        victim = m.host_path(r"C:\kavrin-victim")
        os.makedirs(victim)
        with open(os.path.join(victim, "precious.txt"), "wb") as f:
            f.write(b"precious")
        os.symlink(os.path.join(victim, "precious.txt"), os.path.join(halls, "Linked.exe"))
        os.symlink(victim, os.path.join(halls, "linked-folder"))
        uninstaller = m.start([INSTALLED, "/uninst"])
        self.assertTrue(m.answer(YES, NO), "confirmation with 是 and 否")
        # The final message: one button only.
        self.assertTrue(m.answer(OK, -NO), "final message")
        self.assertEqual(uninstaller.wait(timeout=30), 0)

        self.assertIsNone(m.reg_query(LAUNCHER_KEY))
        for path in shortcuts:
            self.assertFalse(os.path.exists(path), path)
        self.assertFalse(os.path.exists(m.host_path(START_MENU)), "empty start-menu folder")
        # Under Wine a link cannot be opened as itself, so the two links stay, and the folder with them.
        self.assertEqual(sorted(os.listdir(halls)), ["Linked.exe", "linked-folder"])
        with open(os.path.join(victim, "precious.txt"), "rb") as f:
            self.assertEqual(f.read(), b"precious")
        pings = self.server.wait_for("/uninstall.htm")
        self.assertEqual(query_args(pings[0]), [("tag", "kavrin"), ("ver", "3.0.0.1"), ("count", "1")])
        self.assertEqual(m.counters().get("UnInst"), "1")

        # The script deletes the executable once the launcher is gone, then itself; Statistic.ini
        # and the folder stay (short form).
        self.assertTrue(wait_until(lambda: not os.path.exists(m.host_path(INSTALLED)), timeout=30))
        self.assertTrue(wait_until(lambda: not m.scripts(), timeout=30))
        self.assertTrue(os.path.exists(m.host_path(r"C:\ProgramData\Morvane\GameLogin\Statistic.ini")))

    def test_start_menu_folder_holding_another_file_stays(self):
        m = self.installed_machine("setup-uninstall-keep")
        other = os.path.join(m.host_path(START_MENU), "readme.txt")
        with open(other, "wb") as f:
            f.write(b"not the launcher's")
        uninstaller = m.start([INSTALLED, "/uninst"])
        self.assertTrue(m.answer(YES, NO))
        self.assertTrue(m.answer(OK, -NO))
        self.assertEqual(uninstaller.wait(timeout=30), 0)
        self.assertFalse(os.path.exists(m.host_path(START_MENU + "\\" + LAUNCHER_NAME + ".lnk")))
        self.assertFalse(os.path.exists(m.host_path(START_MENU + "\\" + UNINSTALL_NAME + ".lnk")))
        with open(other, "rb") as f:
            self.assertEqual(f.read(), b"not the launcher's")

    def test_uninstall_script_is_the_short_form(self):
        m = self.installed_machine("setup-uninstall-script")
        uninstaller = m.start([INSTALLED, "/uninst"])
        self.assertTrue(m.answer(YES, NO))
        # While the final message is up the launcher runs, so its script keeps trying.
        scripts = wait_until(m.scripts, timeout=30)
        self.assertEqual(len(scripts), 1)
        with open(scripts[0], "rb") as f:
            lines = f.read().split(b"\r\n")
        script = (r"C:\users\%s\Temp\%s" % (m.user, os.path.basename(scripts[0]))).encode()
        self.assertEqual(lines, [
            b"cd\\",
            b":delexe",
            # By its full path: a ping planted in the drive root the script changes to never runs.
            b'"C:\\windows\\system32\\ping.exe" -n 1 127.0.0.1',
            b'del "' + INSTALLED.encode() + b'"',
            b'if exist "' + INSTALLED.encode() + b'" goto :delexe',
            b'del "' + script + b'"',
            b"",
        ])
        self.assertTrue(os.path.exists(m.host_path(INSTALLED)), "deleted while the launcher runs")
        self.assertTrue(m.answer(OK, -NO))
        self.assertEqual(uninstaller.wait(timeout=30), 0)

    def test_uninstall_answered_no_changes_nothing(self):
        m = self.installed_machine("setup-uninstall-no")
        key_before = m.reg_query(LAUNCHER_KEY)
        links_before = m.links()
        counters_before = m.counters()
        uninstaller = m.start([INSTALLED, "/uninst"])
        self.assertTrue(m.answer(NO, YES))
        self.assertEqual(uninstaller.wait(timeout=30), 0)
        m.wait_idle()

        self.assertEqual(m.reg_query(LAUNCHER_KEY), key_before)
        self.assertEqual(m.links(), links_before)
        self.assertTrue(os.path.exists(m.host_path(INSTALLED)))
        self.assertEqual(m.scripts(), [])
        self.assertEqual(m.counters(), counters_before)
        self.assertEqual(self.server.log(), [])
