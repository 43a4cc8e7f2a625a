"""The game-hall download under Wine against the stand-in update server, through update_probe.exe
(signed per run) in the launcher's place: the hall's program is downloaded into the install folder's
Halls folder (never the player's temporary folder), verified and started; an unsigned one, a failed
configuration, a name that is no plain name and a signed program that does not name itself as that
hall are refused."""

import os
import shutil
import unittest

from e2elib import BUILD_DIR, Machine, StandinProcess, wait_until
from update.probe import PROBE, run_probe
from update.signing import Keys, strip

# Started in the hall's place: it notes its start in "opened.txt" beside itself.
RECORDER = os.path.join(BUILD_DIR, "tests", "win", "setup", "UrlRecorder.exe")
INSTALL = r"C:\ProgramData\Morvane\GameLogin"


def unhex(text):
    return bytes.fromhex(text).decode("utf-8")


class HallDownload(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = Keys()
        cls.launcher = cls.keys.a.sign(PROBE, cls.keys.path("launcher.exe"), "launcher")
        cls.server = StandinProcess().start()
        abc = {"InternalName": "Abc", "OriginalFilename": "Abc.exe"}
        cls.keys.a.sign(RECORDER, os.path.join(cls.server.state_dir, "Abc.exe"), "hall", names=abc)
        # Signed by the same publisher, but another hall and the launcher itself.
        cls.keys.a.sign(RECORDER, os.path.join(cls.server.state_dir, "Xyz.exe"), "hall", names=abc)
        cls.keys.a.sign(PROBE, os.path.join(cls.server.state_dir, "Lobby.exe"), "launcher", version="9.0.0.0")
        strip(RECORDER, os.path.join(cls.server.state_dir, "Plain.exe"))
        cls.machine = Machine("update-hall")
        cls.machine.point_at(cls.server.host)
        cls.exe = cls.machine.copy_in(cls.launcher, r"C:\hall\Kavrin.exe")
        os.makedirs(cls.machine.host_path(INSTALL), exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()
        cls.keys.close()

    def setUp(self):
        self.server.reset()

    def hall(self, name):
        values = run_probe(self.machine, self.exe, "hall", name)
        for key in ("title", "label", "target"):
            values[key] = unhex(values[key])
        return values

    def hall_folder(self, values):
        return os.path.dirname(self.machine.host_path(values["target"]))

    def test_signed_hall_is_downloaded_verified_and_started(self):
        # Whatever stands at the folder's name beforehand is moved aside, not used.
        halls = self.machine.host_path(INSTALL + r"\Halls")
        shutil.rmtree(halls, ignore_errors=True)
        with open(halls, "w") as f:
            f.write("planted")
        values = self.hall("Abc")
        self.assertEqual(values["title"], "下载完成")
        self.assertEqual(values["label"], "已加载  100%")
        self.assertEqual((values["ok_enabled"], values["cancel_enabled"]), ("1", "0"))
        self.assertEqual(values["target"].lower(), (INSTALL + r"\Halls\Abc.exe").lower())
        self.assertTrue(os.path.isdir(halls))
        self.assertEqual([e["path"] for e in self.server.log()], ["/update/ConfigAbc.htm", "/download/Abc.exe"])
        opened = os.path.join(self.hall_folder(values), "opened.txt")
        self.assertTrue(wait_until(lambda: os.path.exists(opened), timeout=20), "the hall was not started")
        # The configuration went to a file of the launcher's own, deleted once read.
        self.assertFalse(os.path.exists(self.machine.host_path(r"C:\hall\Abc.ini")))
        self.assertEqual([n for n in os.listdir(halls) if n.lower().endswith((".tmp", ".ini", ".part"))], [])

    def test_refused_halls(self):
        self.server.set_fault("/update/ConfigGone.htm", "404")
        cases = [
            ("unsigned program", "Plain", ["/update/ConfigPlain.htm", "/download/Plain.exe"]),
            ("another hall of the publisher", "Xyz", ["/update/ConfigXyz.htm", "/download/Xyz.exe"]),
            ("the launcher offered as a hall", "Lobby", ["/update/ConfigLobby.htm", "/download/Lobby.exe"]),
            ("configuration missing", "Gone", ["/update/ConfigGone.htm"]),
            ("not a plain name", "..\\..\\x", []),
            # Its configuration would go to the launcher's own Statistic.ini and then be deleted.
            ("the launcher's own name", "statistic", []),
            ("a device name", "COM1", []),
        ]
        for name, hall, requests in cases:
            with self.subTest(case=name):
                self.server.clear_log()
                values = self.hall(hall)
                self.assertEqual(values["title"], "下载失败")
                self.assertEqual([e["path"] for e in self.server.log()], requests)
                if requests[1:]:
                    # Nothing of it is started, and the download is gone.
                    folder = self.hall_folder(values)
                    self.assertFalse(os.path.exists(os.path.join(folder, "opened.txt")))
                    self.assertFalse(os.path.exists(os.path.join(folder, hall + ".exe")))

    def test_empty_name_shows_the_window_alone(self):
        values = self.hall("")
        self.assertEqual(values["title"], "游戏下载中...")
        self.assertEqual(self.server.log(), [])


if __name__ == "__main__":
    unittest.main()
