"""Kavrin.exe started in each of its eight launch modes ends with exit code 0 (by itself, or once its
main window's close is confirmed), and the start-up hardening keeps libraries planted beside the
executable from being loaded."""

import os
import subprocess
import tempfile
import time
import unittest

from e2elib import BUILD_DIR, KAVRIN_EXE, Machine, StandinProcess, version_key
from mainwnd.mainwin import caption_close, close_main, find_main

# Stands in for the browser the sibling-site mode asks the shell for.
RECORDER = os.path.join(BUILD_DIR, "tests", "win", "setup", "UrlRecorder.exe")
# Clicks a button of the launcher's message box (caption, button id).
DIALOG_BUTTON = os.path.join(BUILD_DIR, "tests", "win", "setup", "DialogButton.exe")
CAPTION = "Morvane - Tessaly"
OK_BUTTON = 5000
NO_BUTTON = 5001
INSTALLED = r"C:\ProgramData\Morvane\GameLogin\Kavrin.exe"
DOWNLOADED = r"C:\users\Public\Downloads\Kavrin.exe"
# System libraries the launcher uses that are not protected as known DLLs. version.dll is left out:
# Wine's own user32 imports it, so the loader looks for it beside the executable before the
# launcher runs (Windows' user32 does not import it).
PLANTED = ["gdiplus.dll", "msimg32.dll", "winmm.dll", "wininet.dll", "bcrypt.dll", "uxtheme.dll"]
MODE_TIMEOUT = 30


class LaunchModes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standin = StandinProcess().start()
        # No update is due for the automatic check of a shortcut start.
        cls.standin.config({"update": {"Kavrin": {"Kavrin": version_key(KAVRIN_EXE)}}})
        cls.machine = Machine("launch-modes")
        cls.machine.point_at(cls.standin.host)
        cls.machine.copy_in(KAVRIN_EXE, INSTALLED)
        cls.machine.copy_in(KAVRIN_EXE, DOWNLOADED)
        # The shell opens web addresses with the recorder instead of a browser.
        cls.machine.copy_in(RECORDER, r"C:\recorder\UrlRecorder.exe")
        cls.machine.reg_add(r"HKLM\Software\Classes\http\shell\open\command", None,
                            r'"C:\recorder\UrlRecorder.exe" "%1"')

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.standin.stop()

    def close_main_window(self):
        main = find_main(self.machine)
        self.assertIsNotNone(main, "no main window")
        self.assertTrue(close_main(self.machine, main["hwnd"]), "the close was not confirmed")

    def run_mode(self, exe, *args, answer=None, main_window=False):
        start = time.monotonic()
        proc = self.machine.start([exe] + list(args))
        try:
            if answer is not None:
                clicked = subprocess.run(["wine", DIALOG_BUTTON, CAPTION, str(answer)], env=self.machine.env,
                                         timeout=MODE_TIMEOUT, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                self.assertEqual(clicked.returncode, 0, "no message box to answer")
            if main_window:
                self.close_main_window()
            code = proc.wait(timeout=MODE_TIMEOUT)
        finally:
            if proc.poll() is None:
                proc.kill()
        return code, time.monotonic() - start

    def test_every_mode_ends_cleanly(self):
        cases = [
            ("NotInstalled", DOWNLOADED, [], None),
            ("Shortcut", INSTALLED, ["/KavrinD"], "main"),
            ("Installed", INSTALLED, [], "main"),
            ("Installed, unknown switch", INSTALLED, ["/uninstall"], "main"),
            ("Uninstall, answered no", INSTALLED, ["/uninst"], NO_BUTTON),
            # The update is always tried; an unsigned launcher says it cannot verify one, and the
            # player keeps a launcher: the main window opens.
            ("Update", INSTALLED, ["/update"], (OK_BUTTON, "main")),
            ("NewGameWindow", INSTALLED, ["/newgm", "/0", "/0"], None),
            ("NewGameWindow without its arguments", INSTALLED, ["/newgm"], None),
            ("HallGameWindow", INSTALLED, ["/gmhall", "/0"], None),
        ]
        for name, exe, args, answer in cases:
            with self.subTest(mode=name):
                if answer == "main":
                    code, seconds = self.run_mode(exe, *args, main_window=True)
                elif isinstance(answer, tuple):
                    code, seconds = self.run_mode(exe, *args, answer=answer[0], main_window=True)
                else:
                    code, seconds = self.run_mode(exe, *args, answer=answer)
                self.assertEqual(code, 0)
                print("%s: %.2f s" % (name, seconds))
                if name == "NotInstalled":
                    # The installer started the installed copy, which shows its main window.
                    self.close_main_window()
                    time.sleep(1)


class PlantedLibraries(unittest.TestCase):
    def test_libraries_beside_the_executable_are_not_loaded(self):
        with Machine("launch-planted") as machine:
            machine.copy_in(KAVRIN_EXE, DOWNLOADED)
            folder = os.path.dirname(machine.host_path(DOWNLOADED))
            for name in PLANTED:
                with open(os.path.join(folder, name), "wb") as f:
                    f.write(b"MZ not a library" * 64)
            env = dict(machine.env, WINEDEBUG="+loaddll")
            # Wine's helper processes outlive the program and inherit its output: a file, not a pipe.
            with tempfile.TemporaryFile() as log:
                # Started from its own folder, as a download is; "/KavrinD" starts GDI+ and opens the
                # main window. Under Wine the common controls still try the planted uxtheme.dll (and
                # fail on it, loading nothing), which keeps a message box from showing: the window is
                # closed by its caption's request, which asks nothing without tabs.
                proc = subprocess.Popen(["wine", DOWNLOADED, "/KavrinD"], env=env, cwd=folder,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log)
                try:
                    main = find_main(machine)
                    self.assertIsNotNone(main, "no main window")
                    self.assertTrue(caption_close(machine, main["hwnd"]))
                    code = proc.wait(timeout=MODE_TIMEOUT)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                log.seek(0)
                trace = log.read().decode("utf-8", "replace")
            self.assertEqual(code, 0, trace[-2000:])
            loaded = [line for line in trace.splitlines() if "Loaded" in line]
            self.assertTrue(any("system32\\\\gdiplus.dll" in line.lower() for line in loaded), "\n".join(loaded))
            planted = [line for line in loaded if "downloads" in line.lower() and ".dll" in line.lower()]
            self.assertFalse(planted, "\n".join(planted))


if __name__ == "__main__":
    unittest.main()
