"""What the end-to-end scenarios share: fresh Wine prefixes copied from the run's template prefix,
running the real Kavrin.exe in them, reading back their registry and files, and the stand-in
operator servers.

Environment (set by ctest): KAVRIN_BUILD_DIR (the Windows build folder, with Kavrin.exe) and
KAVRIN_WINEPREFIX_CLEAN (the run's clean template prefix, copied for every scenario's machine).
DISPLAY is the run's Xvfb.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOLS = os.path.join(ROOT, "tools")
sys.path.insert(0, os.path.join(TOOLS, "standin"))

from client import StandinProcess, StandinControl, version_key  # noqa: E402,F401

BUILD_DIR = os.environ.get("KAVRIN_BUILD_DIR", os.path.join(ROOT, "build", "windows"))
TEMPLATE_PREFIX = os.environ.get("KAVRIN_WINEPREFIX_CLEAN", os.path.join(BUILD_DIR, "wineprefix-clean"))
KAVRIN_EXE = os.path.join(BUILD_DIR, "Kavrin.exe")
SERVERS_KEY = r"HKLM\Software\Morvane\GameLogin\Servers"
LAUNCHER_KEY = r"HKLM\Software\Morvane\GameLogin\Kavrin"


def wine_env(prefix):
    env = dict(os.environ)
    env["WINEPREFIX"] = prefix
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "winemenubuilder.exe=d;mscoree=;mshtml="
    env["WINEARCH"] = "win64"
    env.pop("LC_ALL", None)
    env["LC_CTYPE"] = "zh_CN.UTF-8"  # the players' ANSI code page, 936
    return env


class Machine:
    """A clean Windows machine: a fresh copy of the template prefix with its own wineserver."""

    def __init__(self, name):
        self.prefix = os.path.join(BUILD_DIR, "e2e", name)
        subprocess.run([os.path.join(TOOLS, "wine", "make-prefix.sh"), self.prefix, TEMPLATE_PREFIX],
                       check=True, stdout=subprocess.DEVNULL)
        self.env = wine_env(self.prefix)
        self.drive_c = os.path.join(self.prefix, "drive_c")
        # The first program of a prefix starts Wine's own services; let that happen here, not
        # inside the first step a scenario times or checks.
        self.output_of(["reg", "query", r"HKLM\Software\Wine"])

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL)
        shutil.rmtree(self.prefix, ignore_errors=True)
        try:
            os.remove(self.prefix + ".lock")
        except FileNotFoundError:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Paths inside the machine.
    def host_path(self, windows_path):
        """The Linux path of a C:\\ path of this machine."""
        assert windows_path[1:3] == ":\\", windows_path
        rel = windows_path[3:].replace("\\", "/")
        return os.path.join(self.drive_c, rel)

    def common_appdata(self):
        return self.host_path(r"C:\ProgramData")

    def install_folder(self):
        return os.path.join(self.common_appdata(), "Morvane", "GameLogin")

    def copy_in(self, source, windows_path):
        dest = self.host_path(windows_path)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(source, dest)
        return windows_path

    # Processes.
    def start(self, args, cwd=None):
        """Starts a Windows program (first element a C:\\ path or a Linux path) without waiting."""
        return subprocess.Popen(["wine"] + list(args), env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def output_of(self, args, timeout=60):
        """Runs a Windows program to its end; returns its exit code and what it printed (UTF-8).

        The output goes through a file: Wine's services inherit the program's output and outlive
        it, so a pipe would stay open until they end."""
        with tempfile.TemporaryFile() as out:
            res = subprocess.run(["wine"] + list(args), env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.DEVNULL, timeout=timeout)
            out.seek(0)
            return res.returncode, out.read().decode("utf-8", "replace")

    def run(self, args, timeout=60, cwd=None):
        """Runs a Windows program to its end; returns its exit code."""
        proc = self.start(args, cwd=cwd)
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            raise

    def wait_idle(self, timeout=60):
        """Waits until every Windows process of this machine has ended."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=timeout)

    # Registry.
    def reg_add(self, key, value, data, kind="REG_SZ", attempts=3):
        # `reg add` has been seen to fail now and then on a busy machine; a value that did not land
        # is written again before the scenario is failed.
        args = ["reg", "add", key, "/t", kind, "/d", data, "/f"] + (["/v", value] if value else ["/ve"])
        for attempt in range(attempts):
            code, out = self.output_of(args)
            if code == 0:
                return
            time.sleep(0.5)
        raise RuntimeError("reg add %s %s failed (%d): %s" % (key, value, code, out))

    def reg_query(self, key, value=None):
        """The text `reg query` prints for a key (or one value), or None when it is absent."""
        code, out = self.output_of(["reg", "query", key] + (["/v", value] if value else []))
        return out if code == 0 else None

    def point_at(self, host, **addresses):
        """Points the launcher's server settings at a stand-in host ("127.0.0.1:port")."""
        for name in ("StatisticsHost", "UpdateHost", "NoticeHost"):
            self.reg_add(SERVERS_KEY, name, host)
        self.reg_add(SERVERS_KEY, "AllowedDomains", "127.0.0.1")
        for name, value in addresses.items():
            self.reg_add(SERVERS_KEY, name, value)


def wait_until(predicate, timeout=20.0, interval=0.1):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    return predicate()
