"""The notice pop-up under Wine against the stand-in notice server, through update_probe.exe with a
visible window standing in for the main window: it appears in the corner of the work area, hides
after its showing, comes back, and is not shown again once clicked or closed; its link is opened
only when it is a web address."""

import os
import unittest

from e2elib import BUILD_DIR, Machine, StandinProcess, wait_until
from update.probe import PROBE, run_probe

RECORDER = os.path.join(BUILD_DIR, "tests", "win", "setup", "UrlRecorder.exe")
OPENED = r"C:\recorder\opened.txt"


class NoticePopup(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StandinProcess().start()
        cls.machine = Machine("update-notice")
        cls.machine.point_at(cls.server.host)
        cls.machine.copy_in(RECORDER, r"C:\recorder\UrlRecorder.exe")
        cls.machine.reg_add(r"HKLM\Software\Classes\http\shell\open\command", None,
                            r'"C:\recorder\UrlRecorder.exe" "%1"')

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()

    def setUp(self):
        self.server.reset()
        opened = self.machine.host_path(OPENED)
        if os.path.exists(opened):
            os.remove(opened)

    def probe(self, folder, ending):
        exe = self.machine.copy_in(PROBE, "C:\\%s\\Kavrin.exe" % folder)
        return run_probe(self.machine, exe, "notice", ending)

    def opened(self):
        path = self.machine.host_path(OPENED)
        if not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def test_shown_in_the_corner_repeated_then_not_again_after_a_click(self):
        self.server.config({"notice": {"times": "3", "link": "http://{host}/notice/detail.htm"}})
        values = self.probe("notice-click", "click")
        self.assertEqual(values["opened"], "1")
        self.assertEqual((values["first_visible"], values["at_corner"], values["toolwindow"]), ("1", "1", "1"))
        self.assertEqual((values["picture"], values["layered"]), ("1", "0"))  # picture and text
        self.assertTrue(values["text"].endswith("..."))
        self.assertEqual((values["after_showing_alive"], values["after_showing_visible"]), ("1", "0"))
        self.assertEqual((values["second_visible"], values["second_shown_count"]), ("1", "2"))
        self.assertEqual((values["end_alive"], values["end_pop_enable"]), ("0", "0"))
        self.assertTrue(wait_until(lambda: "/notice/detail.htm" in self.opened(), timeout=20), self.opened())
        # The same record again: refused.
        again = self.probe("notice-click", "click")
        self.assertEqual((again["opened"], again["first_alive"]), ("0", "0"))
        # Another record is shown.
        self.server.config({"notice": {"title": "新公告"}})
        self.assertEqual(self.probe("notice-click", "close")["opened"], "1")

    def test_showings_run_out_then_the_notice_comes_back_next_start(self):
        self.server.config({"notice": {"times": "2", "picture": "", "link": "C:\\windows\\notepad.exe"}})
        values = self.probe("notice-times", "run")
        self.assertEqual(values["layered"], "0")
        self.assertEqual(values["picture"], "0")
        # The real 11-second showing ended by its timer.
        self.assertEqual((values["after_showing_alive"], values["after_showing_visible"]), ("1", "0"))
        self.assertEqual((values["end_alive"], values["end_pop_enable"]), ("0", "1"))
        self.assertEqual(self.probe("notice-times", "click")["first_visible"], "1")
        # A link that is no web address is never handed to the shell.
        self.assertEqual(self.opened(), "")

    def test_owner_answers_while_the_notice_is_on_its_way(self):
        # A slow host's notice is shown once it has come; a silent host's never, and the pop-up's end
        # does not wait for it.
        cases = [
            ("slow", {"kind": "slow", "chunk": 16, "delay": 0.4}, 30000, ("1", "1")),
            ("silent", {"kind": "silent", "hold": 300}, 2000, ("0", "0")),
        ]
        for name, fault, wait_ms, (arrived, visible) in cases:
            with self.subTest(case=name):
                self.server.reset()
                self.server.config({"notice": {"id": name}})
                self.server.set_fault("/notice/kavrin.txt", fault.pop("kind"), **fault)
                exe = self.machine.copy_in(PROBE, "C:\\notice-wait\\Kavrin.exe")
                values = run_probe(self.machine, exe, "notice-wait", str(wait_ms))
                self.assertEqual((values["answered"], values["fetching"]), ("1", "1"))
                self.assertEqual((values["arrived"], values["visible"]), (arrived, visible))

    def test_close_button_and_refused_records(self):
        self.server.config({"notice": {"text": ""}})
        values = self.probe("notice-close", "close")
        self.assertEqual((values["layered"], values["picture"]), ("1", "1"))  # picture only
        self.assertEqual((values["end_alive"], values["end_pop_enable"]), ("0", "0"))
        cases = [
            ("expired", {"notice": {"title": "旧", "last_day": "2020-01-01"}}, None),
            ("one separator missing", None, "1|2099-12-31|t||x|3"),
            ("1024 bytes", None, "1|2099-12-31|t||%s||3" % ("x" * 1005)),
        ]
        for name, config, text in cases:
            with self.subTest(case=name):
                self.server.reset()
                if config:
                    self.server.config(config)
                if text:
                    self.server.set_content("/notice/kavrin.txt", text=text, encoding="gbk")
                values = self.probe("notice-refused", "close")
                self.assertEqual((values["opened"], values["first_alive"]), ("0", "0"))


if __name__ == "__main__":
    unittest.main()
