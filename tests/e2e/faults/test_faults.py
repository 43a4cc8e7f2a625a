"""Launcher processes killed at each stage of their life, on one installed machine with the real
Kavrin.exe's code (logins played by its page-playing test copy): in the login, between an accepted
title and its window, with a tab attached, and under a message box of the main window. After each
kill, within 2 s: the main window is enabled and answers, or, left with no tab and no login, the
launcher has ended as after a cancelled login (exit code 0); no game process outlives its main
window by more than 1 s; the account of a killed login logs in again; Statistic.ini keeps every
value but the counters. What each stage saw goes to build/windows/e2e/faults-evidence.txt."""

import os
import re
import time
import unittest

from e2elib import BUILD_DIR, SERVERS_KEY, version_key, wait_until
from setup.setup_machine import INSTALLED, NO, SetupCase

PROBE = os.path.join(BUILD_DIR, "tests", "win", "gamewnd", "flow_probe.exe")
PAGE_PLAYER = os.path.join(BUILD_DIR, "tests", "win", "login", "kavrin_page_player.exe")
EVIDENCE = os.path.join(BUILD_DIR, "e2e", "faults-evidence.txt")
SCRIPT = r"C:\flow\page.txt"
REPORT = r"C:\flow\report.txt"
STATISTIC = r"C:\ProgramData\Morvane\GameLogin\Statistic.ini"
COUNTERS = {"Inst", "Morvane", "Game", "UnInst"}
UM_NEWGAME = 1030
WM_SYSCOMMAND, SC_CLOSE = 0x0112, 0xF060
WM_CLOSE = 0x0010
# The tray menu's "设置..." (刷新, 隐藏/恢复, 清除缓存, a separator, 更新, then it).
SETTINGS_ITEM = 5
SETTINGS_TITLE = "设置"
# A game page asking for a hall that is not installed, the question's 确定, and the download seen
# under way. Any key will do as the publisher's: the download is cut long before it is verified.
HALL_DOWNLOAD = "game-nav app://entergame|abc\npress-box 5000\nreport-download\n"
HALL_PATH = "/download/Abc.exe"
PUBLISHER_KEY = "ab" * 32
# The kill's effects are due within this; the probes themselves take a part of it under Wine.
DUE_S = 2.0


def fields(line):
    return {k: int(v) for k, v in re.findall(r"(\w+)=(-?\d+)", line)}


def login(server, account, hold_ms=0):
    hold = "hold %d\n" % hold_ms if hold_ms else ""
    return "%snav app://loadgame|S%d服-X》%s-%s|http://127.0.0.1:1/s%d/game.aspx\n" % (
        hold, server, account * 4, account, server)


class Faults(SetupCase):
    def setUp(self):
        super().setUp()
        os.makedirs(os.path.dirname(EVIDENCE), exist_ok=True)
        self.evidence = open(EVIDENCE, "w", encoding="utf-8")
        self.addCleanup(self.evidence.close)
        self.stage = "start"

    # What the machine shows.
    def probe(self, *args):
        code, out = self.m.output_of([PROBE] + [str(a) for a in args], timeout=30)
        return code, out.splitlines()

    def main(self):
        code, lines = self.probe("main")
        return fields(lines[0]) if code == 0 and lines else None

    def frames(self):
        return [fields(line) for line in self.probe("frames", self.hwnd)[1] if line.startswith("frame ")]

    def children(self):
        """The launcher processes the main one started (its logins and game windows)."""
        lines = self.probe("children", self.pid)[1]
        self.evidence.write("children %s\n" % lines)
        name = INSTALLED.rsplit("\\", 1)[-1].lower()
        return [fields(line)["pid"] for line in lines if line.startswith("child ") and line.lower().endswith(name)]

    def ping(self):
        code, lines = self.probe("ping", self.hwnd)
        return fields(lines[0]) if code == 0 and lines else None

    def report(self):
        path = self.m.host_path(REPORT)
        if not os.path.exists(path):
            return []
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()

    def play(self, *steps):
        with open(self.m.host_path(REPORT), "w", encoding="utf-8"):
            pass
        with open(self.m.host_path(SCRIPT), "w", encoding="utf-8") as f:
            f.write("".join(steps))

    def check(self, condition, what):
        if not condition:
            self.evidence.write("FAILED at %s: %s\nreport %s\n" % (self.stage, what, self.report()))
            self.evidence.flush()
        self.assertTrue(condition, "stage '%s': %s (evidence: %s)" % (self.stage, what, EVIDENCE))

    def enter(self, stage):
        self.stage = stage
        self.evidence.write("== %s\n" % stage)
        self.evidence.flush()

    # The launcher.
    def start_launcher(self, first):
        """A launcher whose first login plays `first`; returns once its login child runs."""
        self.m.stop_processes()
        self.play(first)
        self.launcher = self.m.start([INSTALLED, "/KavrinD"])
        self.addCleanup(lambda p=self.launcher: p.poll() is None and p.kill())
        main = wait_until(lambda: (lambda x: x if x and x["visible"] else None)(self.main()), timeout=60)
        self.check(main, "no main window")
        self.hwnd, self.pid = main["hwnd"], main["pid"]
        self.check(wait_until(self.children, timeout=30), "no login child")

    def add_tab(self, steps, count):
        """A login playing steps, or with none the first login, attached as tab number count."""
        if steps:
            self.play(steps)
            self.probe("post", self.hwnd, UM_NEWGAME, 1, 0)
        frames = wait_until(lambda: (lambda fs: fs if len(fs) == count else None)(self.frames()), timeout=40)
        self.check(frames, "tab %d did not attach" % count)
        return frames

    def kill(self, pid):
        code, lines = self.probe("killwait", pid)
        self.check(code == 0, "could not kill %d: %s" % (pid, lines))
        return time.monotonic()

    def check_alive(self, since, tabs, boxed=False):
        """The main window enabled (or, under its own box, disabled by that box alone), answering and
        with its tabs, within the due time of a kill."""
        def settled():
            state = self.ping()
            return state if state and (state["enabled"] or boxed) and state["answered"] and \
                len(self.frames()) == tabs else None
        state = wait_until(settled, timeout=DUE_S + 3)
        self.evidence.write("alive %s after %.1f s, frames %s\n" % (state, time.monotonic() - since, self.frames()))
        self.check(state, "main window not enabled and answering with %d tabs" % tabs)
        self.check(time.monotonic() - since <= DUE_S + self.probe_cost, "settled only after %.1f s"
                   % (time.monotonic() - since))

    def check_ended(self, since):
        """The launcher ended by itself, exit code 0, within the due time of a kill."""
        code = wait_until(lambda: self.launcher.poll() is not None, timeout=DUE_S + 3) and self.launcher.poll()
        elapsed = time.monotonic() - since
        self.evidence.write("launcher exit %s after %.1f s\n" % (self.launcher.poll(), elapsed))
        self.check(self.launcher.poll() == 0, "launcher did not end by itself (exit %s)" % self.launcher.poll())
        self.check(elapsed <= DUE_S + self.probe_cost, "ended only after %.1f s" % elapsed)
        self.check(self.main() is None, "main window still there")
        return code

    def check_main_killed(self, others):
        code, lines = self.probe("killwait", self.pid, *others)
        result = fields(lines[0]) if lines else {}
        self.evidence.write("killwait %s\n" % lines)
        self.check(code == 0 and result.get("ended") == len(others), "processes outlived the main one: %s" % lines)
        self.check(result["ms"] <= 1000, "processes ended %d ms after the main one" % result["ms"])

    def check_statistic(self):
        after = self.m.profile_values(STATISTIC)
        lost = {k: v for k, v in self.kept.items() if after.get(k) != v}
        self.check(not lost, "Statistic.ini lost or changed %s: %s" % (lost, after))

    def test_kills_at_every_stage(self):
        self.m = m = self.installed_machine("faults")
        m.copy_in(PAGE_PLAYER, INSTALLED)
        self.server.config({"update": {"Kavrin": {"Kavrin": version_key(PAGE_PLAYER)}}})
        os.makedirs(m.host_path(r"C:\flow"), exist_ok=True)
        m.env["KAVRIN_PAGE_SCRIPT"] = SCRIPT
        m.env["KAVRIN_PAGE_REPORT"] = REPORT
        self.kept = {k: v for k, v in m.profile_values(STATISTIC).items() if k not in COUNTERS}
        # What a probe round trip costs here, so that the due time is not spent on measuring.
        started = time.monotonic()
        self.probe("main")
        self.probe_cost = time.monotonic() - started

        self.enter("first login shown, its child killed")
        self.start_launcher("")
        since = self.kill(self.children()[0])
        self.check_ended(since)
        self.check_statistic()

        self.enter("first login shown, main process killed")
        self.start_launcher("")
        self.check_main_killed(self.children())
        self.check_statistic()

        self.enter("title accepted, window not attached, child killed")
        self.start_launcher(login(1, "a"))
        self.add_tab("", 1)
        self.play(login(2, "b", hold_ms=20000))
        self.probe("post", self.hwnd, UM_NEWGAME, 1, 0)
        self.check(wait_until(lambda: any(r.startswith("login-end") for r in self.report()), timeout=40),
                   "the second login did not end")
        held = [pid for pid in self.children() if pid not in {f["pid"] for f in self.frames()}]
        self.check(len(held) == 1, "no held login child: %s" % held)
        since = self.kill(held[0])
        self.check_alive(since, 1)
        self.enter("the same account again")
        self.add_tab(login(2, "b"), 2)

        self.enter("attached, a tab's process killed")
        frames = self.frames()
        since = self.kill(frames[0]["pid"])
        self.check_alive(since, 1)
        self.enter("attached, the last tab's process killed")
        since = self.kill(self.frames()[0]["pid"])
        self.check_ended(since)
        self.check_statistic()

        self.enter("a message box of the main window up, a tab's process killed")
        self.start_launcher(login(1, "a"))
        self.add_tab("", 1)
        frames = self.add_tab(login(2, "b"), 2)
        # The caption's close with tabs asks "窗口即将关闭，确定要退出游戏？".
        self.probe("post", self.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0)
        self.check(wait_until(lambda: [b for b in self.boxes() if b["pid"] == self.pid], timeout=20), "no box")
        since = self.kill(frames[0]["pid"])
        self.check_alive(since, 1, boxed=True)
        self.check(m.answer(NO), "the box could not be answered")
        since = time.monotonic()
        self.check_alive(since, 1)
        self.probe("post", self.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0)
        self.check(wait_until(lambda: [b for b in self.boxes() if b["pid"] == self.pid], timeout=20), "no box")
        self.enter("a message box of the main window up, main process killed")
        self.check_main_killed([f["pid"] for f in self.frames()])
        self.check_statistic()

        self.settings_dialog_stages()
        self.download_stages()

    def settings_dialog_stages(self):
        self.enter("the settings dialog up, a tab's process killed")
        self.start_launcher(login(1, "a"))
        self.add_tab("", 1)
        frames = self.add_tab(login(2, "b"), 2)
        dialog = self.open_settings()
        since = self.kill(frames[0]["pid"])
        self.check_alive(since, 1, boxed=True)
        # The dialog still runs and still holds its owner, as a modal dialog does.
        self.check(self.settings_dialogs() == [dialog], "the settings dialog did not stay")
        self.check(not self.ping()["enabled"], "the main window taken from the settings dialog")
        self.probe("post", dialog["hwnd"], WM_CLOSE, 0, 0)
        self.check(wait_until(lambda: not self.settings_dialogs(), timeout=10), "the settings dialog did not close")
        self.check_alive(time.monotonic(), 1)
        self.enter("the settings dialog up, the last tab's process killed")
        self.open_settings()
        since = self.kill(self.frames()[0]["pid"])
        self.check_ended(since)
        self.enter("the settings dialog up, main process killed")
        self.start_launcher(login(1, "a"))
        self.add_tab("", 1)
        self.open_settings()
        self.check_main_killed([f["pid"] for f in self.frames()])
        self.check_statistic()

    def download_stages(self):
        self.m.reg_add(SERVERS_KEY, "UpdatePublisherKey", PUBLISHER_KEY)
        # About 20 KB a second of 2 MB: a share shown within a second or two, and the download
        # under way for far longer than the stages take.
        self.server.config({"download_default_size": 2 << 20})
        self.server.set_fault(HALL_PATH, "slow", chunk=2048, delay=0.1)

        self.enter("a download running, its game process killed")
        self.start_launcher(login(1, "a"))
        first = self.add_tab("", 1)[0]["pid"]
        frames = self.add_tab(login(2, "b") + HALL_DOWNLOAD, 2)
        self.wait_for_download()
        # The download window, the game process's, holds the main window as its owner: only the
        # main window can give itself back once that process is gone.
        state = self.ping()
        self.evidence.write("under the download %s\n" % state)
        self.check(state and not state["enabled"], "the download window does not hold the main window")
        since = self.kill(next(f["pid"] for f in frames if f["pid"] != first))
        self.check_alive(since, 1)
        self.enter("the same account again")
        self.add_tab(login(2, "b") + HALL_DOWNLOAD, 2)
        self.wait_for_download()
        self.enter("a download running, main process killed")
        self.check_main_killed([f["pid"] for f in self.frames()])
        self.check_statistic()

    def boxes(self):
        return [fields(line) for line in self.probe("boxes")[1] if line.startswith("box ")]

    def dialogs(self, pid):
        found = []
        for line in self.probe("dialogs", pid)[1]:
            if line.startswith("dialog "):
                values = dict(pair.split("=", 1) for pair in line.split()[1:])
                title = bytes.fromhex(values.pop("title")).decode("utf-8")
                found.append(dict({k: int(v) for k, v in values.items()}, title=title))
        return found

    def settings_dialogs(self):
        return [d for d in self.dialogs(self.pid) if d["title"] == SETTINGS_TITLE]

    def open_settings(self):
        """The settings dialog, opened from the tray menu as a player picks its item."""
        for _ in range(3):
            # Without a window manager a menu sometimes closes by itself, at times before the probe
            # has seen it: pick again.
            if self.probe("traymenu", self.hwnd, SETTINGS_ITEM)[0] != 0:
                self.evidence.write("no tray menu seen, again\n")
                continue
            dialogs = wait_until(self.settings_dialogs, timeout=10)
            if dialogs:
                self.evidence.write("settings %s\n" % dialogs)
                return dialogs[0]
        self.check(False, "no settings dialog")

    def wait_for_download(self):
        seen = wait_until(lambda: [r for r in self.report() if r.startswith("download ")], timeout=60)
        ranges = [dict(e["headers"]).get("Range") for e in self.server.log(HALL_PATH)]
        self.evidence.write("download %s, its requests' ranges %s\n" % (seen, ranges))
        self.check(seen, "no download under way")


if __name__ == "__main__":
    unittest.main()
