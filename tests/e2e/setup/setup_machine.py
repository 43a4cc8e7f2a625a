"""What the installation, uninstallation and sibling-site scenarios share: a fresh machine with
user folders of its own and an address recorder as its browser, the helper programs that read
shortcuts back and answer the launcher's message boxes, and one stand-in server per test class."""

import glob
import os
import subprocess
import time
import unittest

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, wait_until

HELPERS = os.path.join(BUILD_DIR, "tests", "win", "setup")
LINK_INFO = os.path.join(HELPERS, "LinkInfo.exe")
DIALOG_BUTTON = os.path.join(HELPERS, "DialogButton.exe")
URL_RECORDER = os.path.join(HELPERS, "UrlRecorder.exe")

LAUNCHER_NAME = "MorvaneTessaly极速登录器"
UNINSTALL_NAME = "卸载 MorvaneTessaly极速登录器"
FOLDER_NAME = "Morvane登录器"
CAPTION = "Morvane - Tessaly"
INSTALLED = r"C:\ProgramData\Morvane\GameLogin\setup.exe"
COMMON_DESKTOP = r"C:\users\Public\Desktop"
START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs" + "\\" + FOLDER_NAME
YES, NO, OK = 5000, 5001, 5000


class SetupMachine(Machine):
    """A machine whose user folders are its own and whose browser is the address recorder."""

    def __init__(self, name, host, site):
        super().__init__(name)
        users = os.path.join(self.drive_c, "users")
        self.user = next(u for u in sorted(os.listdir(users)) if u != "Public")
        self.point_at(host, SiblingSiteAddress=site)
        self.copy_in(URL_RECORDER, r"C:\tools\UrlRecorder.exe")
        for scheme in ("http", "https"):
            self.reg_add("HKCR\\%s\\shell\\open\\command" % scheme, None, r'"C:\tools\UrlRecorder.exe" "%1"')

    def user_desktop(self):
        return "C:\\users\\%s\\Desktop" % self.user

    def link(self, windows_path):
        code, out = self.output_of([LINK_INFO, windows_path])
        if code != 0:
            return None
        return dict(line.split("=", 1) for line in out.splitlines() if "=" in line)

    def links(self):
        """Every .lnk file of the machine outside the Windows folder, as Linux paths."""
        found = set()
        for top, dirs, files in os.walk(self.drive_c):
            if top == self.drive_c:
                dirs[:] = [d for d in dirs if d.lower() != "windows"]
            found.update(os.path.join(top, f) for f in files if f.lower().endswith(".lnk"))
        return found

    def profile_values(self, windows_path):
        path = self.host_path(windows_path)
        if not os.path.exists(path):
            return {}
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode("utf-16") if data[:2] == b"\xff\xfe" else data.decode("latin-1")
        return dict(line.strip().split("=", 1) for line in text.splitlines() if "=" in line)

    def counters(self):
        return self.profile_values(r"C:\ProgramData\Morvane\GameLogin\Statistic.ini")

    def scripts(self):
        return glob.glob(os.path.join(self.drive_c, "users", "*", "Temp", "Del*.tmp.bat"))

    def answer(self, button, *ids):
        """Clicks a button of the launcher's skinned box; ids the box must (or, negated, must not) have."""
        code, out = self.output_of([DIALOG_BUTTON, CAPTION, str(button)] + [str(i) for i in ids], timeout=45)
        return code == 0

    def stop_processes(self):
        """Ends every process of the machine (the installed copy keeps running otherwise)."""
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL)


def query_args(entry):
    return [tuple(pair) for pair in entry["args"]]


class SetupCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StandinProcess().start()
        cls.site = "http://%s/site/?from=kavrin&x=1" % cls.server.host

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.reset()
        self.started = time.monotonic()

    def tearDown(self):
        print("%s: %.1f s" % (self.id().rsplit(".", 1)[-1], time.monotonic() - self.started))

    def machine(self, name):
        m = SetupMachine(name, self.server.host, self.site)
        self.addCleanup(m.close)
        return m

    def install(self, m):
        """Runs C:\\x\\setup.exe to its end (it waits for its install ping)."""
        m.copy_in(KAVRIN_EXE, r"C:\x\setup.exe")
        self.assertEqual(m.run([r"C:\x\setup.exe"], timeout=60), 0)

    def installed_machine(self, name):
        """A machine after an installation, with no launcher process running and an empty log."""
        m = self.machine(name)
        self.install(m)
        self.assertTrue(wait_until(lambda: m.counters().get("Game") == "1", timeout=30))
        m.stop_processes()
        self.server.clear_log()
        return m
