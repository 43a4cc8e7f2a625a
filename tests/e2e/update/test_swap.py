"""The update's download, signature check and swap under Wine, through update_probe.exe standing in
for the running launcher (signed per run), against the stand-in servers: only a file signed by the
pinned publisher that names itself as this launcher with a higher file version replaces it;
everything else leaves it unchanged and is deleted at once."""

import os
import shutil
import unittest

from e2elib import BUILD_DIR, Machine, StandinProcess
from update.probe import PROBE, run_probe
from update.signing import Keys, padded, strip, tampered

RECORDER = os.path.join(BUILD_DIR, "tests", "win", "setup", "UrlRecorder.exe")
SESSION_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager"
SERVERS_KEY = r"HKLM\Software\Morvane\GameLogin\Servers"


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class UpdateSwap(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = Keys()
        cls.launcher = cls.keys.a.sign(PROBE, cls.keys.path("launcher.exe"), "launcher")
        cls.unsigned_launcher = strip(PROBE, cls.keys.path("unsigned.exe"))
        cls.server = StandinProcess().start()
        served = {
            "good": cls.keys.a.sign(PROBE, cls.keys.path("good.exe"), "new launcher", version="3.0.0.2"),
            "other": cls.keys.b.sign(PROBE, cls.keys.path("other.exe"), "new launcher", version="3.0.0.2"),
            # Signed by the pinned publisher, yet no newer build of this launcher.
            "same": cls.keys.a.sign(PROBE, cls.keys.path("same.exe"), "new launcher"),
            "older": cls.keys.a.sign(PROBE, cls.keys.path("older.exe"), "old launcher", version="2.9.9.9"),
            "hall": cls.keys.a.sign(RECORDER, cls.keys.path("hall.exe"), "hall", version="9.0.0.0",
                                    names={"InternalName": "Abc", "OriginalFilename": "Abc.exe"}),
            "renamed": cls.keys.a.sign(PROBE, cls.keys.path("renamed.exe"), "new launcher", version="3.0.0.2",
                                       names={"InternalName": "Abc"}),
            "unsigned": cls.unsigned_launcher,
        }
        served["tampered"] = tampered(served["good"], cls.keys.path("tampered.exe"))
        served["padded"] = padded(served["good"], cls.keys.path("padded.exe"))
        cls.served = {}
        for name, path in served.items():
            shutil.copyfile(path, os.path.join(cls.server.state_dir, name + ".exe"))
            cls.served[name] = read(path)
        cls.machine = Machine("update-swap")
        cls.machine.point_at(cls.server.host)

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()
        cls.keys.close()

    def setUp(self):
        self.server.reset()

    def place(self, case, launcher):
        windows = "C:\\upd\\%s\\Kavrin.exe" % case
        self.machine.copy_in(launcher, windows)
        return windows

    def folder(self, case):
        return os.path.dirname(self.machine.host_path("C:\\upd\\%s\\Kavrin.exe" % case))

    def pending(self):
        return self.machine.reg_query(SESSION_KEY, "PendingFileRenameOperations") or ""

    def swap(self, case, address, launcher=None):
        exe = self.place(case, launcher or self.launcher)
        return run_probe(self.machine, exe, "swap", address)["swap"]

    def test_signed_by_the_pinned_publisher_is_swapped_in(self):
        folder = self.folder("good")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "OldKavrin.exe"), "wb") as f:
            f.write(b"left by an earlier update")
        result = self.swap("good", self.server.url("/download/good.exe"))
        self.assertEqual(result, "swapped")
        self.assertEqual(read(os.path.join(folder, "Kavrin.exe")), self.served["good"])
        self.assertEqual(read(os.path.join(folder, "OldKavrin.exe")), read(self.launcher))
        self.assertIsNone(read(os.path.join(folder, "NewKavrin.exe")))
        self.assertIn("C:\\upd\\good\\OldKavrin.exe", self.pending())

    def test_untrusted_or_incomplete_downloads_leave_the_launcher_unchanged(self):
        self.server.set_fault("/download/short.exe", "short", sent=1000)
        self.server.set_fault("/download/missing.exe", "404")
        cases = [
            ("unsigned", "/download/unsigned.exe", "refused"),
            ("tampered", "/download/tampered.exe", "refused"),
            ("other", "/download/other.exe", "refused"),
            ("same-version", "/download/same.exe", "refused"),
            ("older", "/download/older.exe", "refused"),
            ("hall", "/download/hall.exe", "refused"),
            ("renamed", "/download/renamed.exe", "refused"),
            ("short", "/download/short.exe?size=100000", "notdownloaded"),
            ("missing", "/download/missing.exe", "notdownloaded"),
        ]
        for case, path, expected in cases:
            with self.subTest(case=case):
                self.assertEqual(self.swap(case, self.server.url(path)), expected)
                folder = self.folder(case)
                self.assertEqual(read(os.path.join(folder, "Kavrin.exe")), read(self.launcher))
                self.assertIsNone(read(os.path.join(folder, "OldKavrin.exe")))
                # Gone at once, so that nothing can start it under its name before a reboot; a cut
                # body waits only as its part and record, for the next start to ask for the rest.
                kept = ["NewKavrin.exe.part", "NewKavrin.exe.resume"] if case == "short" else []
                self.assertEqual(sorted(os.listdir(folder)), ["Kavrin.exe"] + kept)
                self.assertNotIn("C:\\upd\\%s\\NewKavrin.exe" % case, self.pending())

    def test_download_outside_the_allowed_domains_is_never_requested(self):
        address = "http://localhost:%d/download/good.exe" % self.server.port
        self.assertEqual(self.swap("outside", address), "notdownloaded")
        self.assertEqual(read(os.path.join(self.folder("outside"), "Kavrin.exe")), read(self.launcher))
        self.assertEqual(self.server.log("/download/good.exe"), [])

    def test_unsigned_launcher_refuses_unless_an_administrator_pins_a_publisher(self):
        exe = self.place("nopin", self.unsigned_launcher)
        # Silent: whether the player hears of it is the caller's choice.
        self.assertEqual(run_probe(self.machine, exe, "swap", self.server.url("/download/good.exe"))["swap"],
                         "nopublisher")
        self.assertEqual(self.server.log("/download/good.exe"), [])
        self.assertEqual(read(os.path.join(self.folder("nopin"), "Kavrin.exe")), read(self.unsigned_launcher))

        self.machine.reg_add(SERVERS_KEY, "UpdatePublisherKey", self.keys.a.pin)
        try:
            self.assertEqual(run_probe(self.machine, exe, "pinned")["pinned"], self.keys.a.pin)
            self.assertEqual(self.swap("pinned", self.server.url("/download/good.exe"), self.unsigned_launcher),
                             "swapped")
            self.assertEqual(read(os.path.join(self.folder("pinned"), "Kavrin.exe")), self.served["good"])
            # The setting wins over the launcher's own signer.
            self.assertEqual(self.swap("pinned-b", self.server.url("/download/other.exe")), "refused")
        finally:
            self.machine.output_of(["reg", "delete", SERVERS_KEY, "/v", "UpdatePublisherKey", "/f"])

    def test_signer_is_read_from_the_verified_signature(self):
        exe = self.place("keys", self.launcher)
        for name, signer in (("good", self.keys.a), ("other", self.keys.b)):
            path = "C:\\upd\\keys\\%s.exe" % name
            self.machine.copy_in(os.path.join(self.server.state_dir, name + ".exe"), path)
            values = run_probe(self.machine, exe, "key", path)
            self.assertEqual((values["status"], values["key"]), ("00000000", signer.pin))
        path = "C:\\upd\\keys\\tampered.exe"
        self.machine.copy_in(os.path.join(self.server.state_dir, "tampered.exe"), path)
        values = run_probe(self.machine, exe, "check", path, self.keys.a.pin)
        self.assertEqual(values["check"], "bad")
        self.assertEqual((values["writer_kept_out"], values["rename_kept_out"]), ("1", "1"))

    def test_padding_in_the_certificate_table_is_refused(self):
        # The padding keeps the signature valid while it changes the file's MD5, which the version
        # key compares: a server could make any signed build look like a due update.
        exe = self.place("padded", self.launcher)
        path = "C:\\upd\\padded\\padded.exe"
        self.machine.copy_in(os.path.join(self.server.state_dir, "padded.exe"), path)
        values = run_probe(self.machine, exe, "key", path)
        self.assertEqual((values["status"], values["key"]), ("00000000", self.keys.a.pin))
        self.assertEqual(run_probe(self.machine, exe, "check", path, self.keys.a.pin)["check"], "bad")
        self.assertEqual(self.swap("padded-swap", self.server.url("/download/padded.exe")), "refused")
        self.assertEqual(read(os.path.join(self.folder("padded-swap"), "Kavrin.exe")), read(self.launcher))

    def test_cancel_releases_every_handle_and_a_second_download_works(self):
        self.server.set_fault("/download/slow.bin", "slow", chunk=512, delay=0.05)
        exe = self.place("cancel", self.launcher)
        values = run_probe(self.machine, exe, "cancel", self.server.url("/download/slow.bin?size=200000"),
                           self.server.url("/download/whole.bin?size=30000"))
        self.assertEqual(values["warm"], "1")
        self.assertEqual(values["cancelled"], "1")
        self.assertEqual(values["file_released"], "1")
        self.assertEqual(values["second"], "1")
        self.assertLessEqual(int(values["handles_after_cancel"]), int(values["handles_before"]))
        self.assertLessEqual(int(values["handles_after_second"]), int(values["handles_before"]))


if __name__ == "__main__":
    unittest.main()
