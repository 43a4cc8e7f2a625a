"""Installation from a distributed file and the sibling-site start of the real Kavrin.exe, each in a
fresh machine against the stand-in servers."""

import os
import shutil
import subprocess
import time

from e2elib import KAVRIN_EXE, LAUNCHER_KEY, wait_until
from setup.setup_machine import (COMMON_DESKTOP, INSTALLED, LAUNCHER_NAME, NO, OK, START_MENU, UNINSTALL_NAME,
                                 URL_RECORDER, SetupCase, query_args)


class InstallScenarios(SetupCase):
    def test_install_from_setup_exe(self):
        m = self.machine("setup-install")
        desktop = m.host_path(m.user_desktop())
        former = os.path.join(desktop, LAUNCHER_NAME + ".lnk")
        other = os.path.join(desktop, "notes.txt")
        with open(former, "wb") as f:
            f.write(b"an older per-user shortcut")
        with open(other, "wb") as f:
            f.write(b"keep me")
        links_before = m.links() - {former}

        self.install(m)

        with open(KAVRIN_EXE, "rb") as a, open(m.host_path(INSTALLED), "rb") as b:
            self.assertEqual(a.read(), b.read(), "installed copy")
        self.assertFalse(os.path.exists(former), "per-user desktop shortcut of the same name")
        with open(other, "rb") as f:
            self.assertEqual(f.read(), b"keep me")

        expected = {
            COMMON_DESKTOP + "\\" + LAUNCHER_NAME + ".lnk": ("/KavrinD", LAUNCHER_NAME),
            START_MENU + "\\" + LAUNCHER_NAME + ".lnk": ("/KavrinD", ""),
            START_MENU + "\\" + UNINSTALL_NAME + ".lnk": ("/uninst", ""),
        }
        self.assertEqual(m.links() - links_before, {m.host_path(p) for p in expected}, "exactly three shortcuts")
        for path, (arguments, description) in expected.items():
            fields = m.link(path)
            self.assertIsNotNone(fields, path)
            self.assertEqual(fields["target"], INSTALLED, path)
            self.assertEqual(fields["arguments"], arguments, path)
            self.assertEqual(fields["description"], description, path)
            self.assertEqual((fields["icon"], fields["icon_index"]), (INSTALLED, "0"), path)
            self.assertEqual(fields["workdir"], "", path)

        self.assertEqual(m.counters().get("Inst"), "1")
        pings = self.server.log("/install.htm")
        self.assertEqual(len(pings), 1)
        self.assertEqual(query_args(pings[0]), [("tag", "kavrin"), ("ver", "3.0.0.1"), ("count", "1")])
        self.assertIsNotNone(m.reg_query(LAUNCHER_KEY, "DisableDays"))
        # The installed copy ran, in mode Installed: it counted its start (its ping may be cut short
        # when it ends before the request is over, as a closed main window does).
        self.assertTrue(wait_until(lambda: m.counters().get("Game") == "1", timeout=30), m.counters())

    def test_second_install_overwrites_counts_again_and_keeps_three_shortcuts(self):
        m = self.machine("setup-reinstall")
        self.install(m)
        m.stop_processes()
        links = m.links()
        with open(m.host_path(INSTALLED), "wb") as f:
            f.write(b"an older launcher")
        self.install(m)
        with open(KAVRIN_EXE, "rb") as a, open(m.host_path(INSTALLED), "rb") as b:
            self.assertEqual(a.read(), b.read(), "installed copy overwritten")
        self.assertEqual(m.links(), links)
        self.assertEqual(m.counters().get("Inst"), "2")
        self.assertEqual(query_args(self.server.log("/install.htm")[-1])[-1], ("count", "2"))

    def test_a_name_planted_in_the_install_folder_gets_a_copy_of_its_own(self):
        # Users may make folders under the common application data before the launcher does: a
        # second link there to a user's own file must not become the program the shortcuts run.
        m = self.machine("setup-planted")
        folder = os.path.dirname(m.host_path(INSTALLED))
        os.makedirs(folder)
        own = m.host_path(m.user_desktop() + "\\own.exe")
        with open(own, "wb") as f:
            f.write(b"a user's own file")
        os.link(own, m.host_path(INSTALLED))
        self.install(m)
        with open(own, "rb") as f:
            self.assertEqual(f.read(), b"a user's own file")
        with open(KAVRIN_EXE, "rb") as a, open(m.host_path(INSTALLED), "rb") as b:
            self.assertEqual(a.read(), b.read(), "installed copy")
        self.assertEqual(os.stat(m.host_path(INSTALLED)).st_nlink, 1)

    def plant_own_program(self, m):
        """A user's own install folder made before the launcher's, holding their program under the
        installed name (the address recorder, which notes that it ran in C:\\tools\\planted.txt)."""
        folder = os.path.dirname(m.host_path(INSTALLED))
        os.makedirs(folder)
        shutil.copyfile(URL_RECORDER, m.host_path(INSTALLED))
        with open(URL_RECORDER, "rb") as f:
            planted = f.read()
        m.env["URL_RECORDER_LOG"] = r"C:\tools\planted.txt"
        return folder, planted

    def test_a_folder_of_another_owner_is_moved_aside_and_made_anew(self):
        m = self.machine("setup-owner")
        folder, planted = self.plant_own_program(m)
        os.chown(folder, 65534, -1)  # Wine reports a folder of another Unix user as another owner
        self.install(m)
        self.assertEqual(os.stat(folder).st_uid, os.getuid(), "the install folder made anew")
        asides = [n for n in os.listdir(os.path.dirname(folder)) if n.startswith("GameLogin.")]
        self.assertEqual(len(asides), 1, os.listdir(os.path.dirname(folder)))
        self.assertRegex(asides[0], r"^GameLogin\.[0-9a-f]{8}$")
        with open(os.path.join(os.path.dirname(folder), asides[0], "setup.exe"), "rb") as f:
            self.assertEqual(f.read(), planted, "the user's folder kept as it was")
        with open(KAVRIN_EXE, "rb") as a, open(m.host_path(INSTALLED), "rb") as b:
            self.assertEqual(a.read(), b.read(), "installed copy")
        self.assertEqual(m.link(COMMON_DESKTOP + "\\" + LAUNCHER_NAME + ".lnk")["target"], INSTALLED)
        self.assertTrue(wait_until(lambda: m.counters().get("Game") == "1", timeout=30), "the installed copy ran")
        self.assertFalse(os.path.exists(m.host_path(r"C:\tools\planted.txt")), "the planted program ran")

    def test_a_folder_whose_access_cannot_be_changed_gets_nothing_linked_or_started(self):
        m = self.machine("setup-immutable")
        folder, planted = self.plant_own_program(m)
        links_before = m.links()
        # Wine keeps no access lists: an immutable folder stands in for one whose access the
        # launcher cannot change (and which cannot be moved aside either).
        subprocess.run(["chattr", "+i", folder], check=True)
        self.addCleanup(subprocess.run, ["chattr", "-i", folder])
        m.copy_in(KAVRIN_EXE, r"C:\x\setup.exe")
        installer = m.start([r"C:\x\setup.exe"])
        self.assertTrue(m.answer(OK, -NO), "the message that the installation failed")
        self.assertEqual(installer.wait(timeout=30), 0)
        # A program started by the installer is under way before the installer ends.
        planted_ran = m.host_path(r"C:\tools\planted.txt")
        self.assertFalse(wait_until(lambda: os.path.exists(planted_ran), timeout=5), "the planted program ran")
        self.assertEqual(m.links(), links_before, "shortcuts to the planted program")
        with open(m.host_path(INSTALLED), "rb") as f:
            self.assertEqual(f.read(), planted)
        self.assertEqual(self.server.log("/install.htm"), [])

    def test_sibling_site_start_ends_when_the_statistics_server_never_answers(self):
        # The one-shot modes wait for their ping: a server that accepts and stays silent must not
        # keep the process for as long as it holds the connection.
        m = self.machine("setup-silent-ping")
        self.server.set_fault("/active.htm", "silent")
        m.copy_in(KAVRIN_EXE, r"C:\x\setup.exe")
        started = time.monotonic()
        self.assertEqual(m.run([r"C:\x\setup.exe", "/RizuD"], timeout=60), 0)
        self.assertLess(time.monotonic() - started, 30)
        self.assertEqual(len(self.server.log("/active.htm")), 1)

    def test_install_under_another_name_points_the_shortcuts_at_it(self):
        m = self.machine("setup-rename")
        self.install(m)
        m.stop_processes()
        links = m.links()
        m.copy_in(KAVRIN_EXE, r"C:\y\Kavrin.exe")
        self.assertEqual(m.run([r"C:\y\Kavrin.exe"], timeout=60), 0)
        renamed = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
        self.assertTrue(os.path.exists(m.host_path(INSTALLED)))
        self.assertTrue(os.path.exists(m.host_path(renamed)))
        self.assertEqual(m.links(), links)
        for path in (COMMON_DESKTOP + "\\" + LAUNCHER_NAME + ".lnk", START_MENU + "\\" + UNINSTALL_NAME + ".lnk"):
            self.assertEqual(m.link(path)["target"], renamed, path)

    def test_sibling_site_opened_through_the_shell(self):
        m = self.machine("setup-sibling")
        m.copy_in(KAVRIN_EXE, r"C:\x\setup.exe")
        self.assertEqual(m.run([r"C:\x\setup.exe", "/RizuD"], timeout=60), 0)
        pings = self.server.log("/active.htm")
        self.assertEqual(len(pings), 1)
        self.assertEqual(query_args(pings[0]), [("tag", "websina"), ("ver", "3.0.0.1"), ("count", "1")])
        opened = m.host_path(r"C:\tools\opened.txt")
        self.assertTrue(wait_until(lambda: os.path.exists(opened), timeout=20))
        with open(opened, encoding="utf-8") as f:
            # Opened maximised, the address unchanged.
            self.assertEqual(f.read().splitlines(), [r'show=3 "C:\tools\UrlRecorder.exe" "%s"' % self.site])
        # By the desktop shell, with the player's rights, never by the elevated launcher itself.
        with open(opened + ".parents", encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines(), ["explorer.exe"])
        # Nothing was installed by the sibling-site start.
        self.assertFalse(os.path.exists(m.host_path(INSTALLED)))
