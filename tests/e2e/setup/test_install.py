"""Installation from a distributed file and the sibling-site start of the real Kavrin.exe, each in a
fresh machine against the stand-in servers."""

import os

from e2elib import KAVRIN_EXE, LAUNCHER_KEY, wait_until
from setup.setup_machine import (COMMON_DESKTOP, INSTALLED, LAUNCHER_NAME, START_MENU, UNINSTALL_NAME, SetupCase,
                                 query_args)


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
        # Nothing was installed by the sibling-site start.
        self.assertFalse(os.path.exists(m.host_path(INSTALLED)))
