"""Key rotation under Wine, through update_probe.exe standing in for the running launcher: a
launcher signed with key A and a nested signature by key B trusts a download signed by either (by
its own signature or a nested one); a signature that is not the download's own (one copied from
another file, or over changed bytes) counts for nothing, nor does key C."""

import os
import shutil
import subprocess
import unittest

from e2elib import Machine, StandinProcess
from update.probe import PROBE, assert_swaps, run_probe
from update.signing import Keys, Signer, tampered


class KeyRotation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = Keys()
        cls.c = Signer(cls.keys.folder, "C")
        a, b, c = cls.keys.a, cls.keys.b, cls.c
        cls.files = {
            "launcher": a.sign(PROBE, cls.keys.path("launcher.exe"), "launcher", nested=[b]),
            "by-a": a.sign(PROBE, cls.keys.path("by-a.exe"), "new launcher"),
            "by-b": b.sign(PROBE, cls.keys.path("by-b.exe"), "new launcher"),
            "by-c": c.sign(PROBE, cls.keys.path("by-c.exe"), "new launcher"),
            "c-nests-b": c.sign(PROBE, cls.keys.path("c-nests-b.exe"), "new launcher", nested=[b]),
        }
        cls.files["c-nests-b-tampered"] = tampered(cls.files["c-nests-b"], cls.keys.path("c-nests-b-tampered.exe"))
        # B's signature over other bytes (signing leaves the image as it is, the version does not).
        donor = b.sign(PROBE, cls.keys.path("donor.exe"), "new launcher", version="3.0.0.2")
        cls.files["c-grafted-b"] = cls.grafted(cls.files["by-c"], donor)
        cls.server = StandinProcess().start()
        for name, signer in (("update-b", b), ("update-c", c)):
            path = signer.sign(PROBE, cls.keys.path(name + ".exe"), "new launcher", version="3.0.0.2")
            shutil.copyfile(path, os.path.join(cls.server.state_dir, name + ".exe"))
        cls.machine = Machine("update-rotation")
        cls.machine.point_at(cls.server.host)
        for name, path in cls.files.items():
            cls.machine.copy_in(path, cls.windows(name))

    @classmethod
    def grafted(cls, target, donor):
        """target (signed by C) carrying, nested, the signature B made over another file."""
        sig = cls.keys.path("donor.p7")
        grafted = cls.keys.path("c-grafted-b.exe")
        subprocess.run(["osslsigncode", "extract-signature", "-pem", "-in", donor, "-out", sig], check=True,
                       stdout=subprocess.DEVNULL)
        # attach-signature writes the file, then reports that the nested signature does not match
        # it (it is B's, over donor's bytes): its exit code says so, the file is what is wanted.
        subprocess.run(["osslsigncode", "attach-signature", "-nest", "-sigin", sig, "-in", target, "-out", grafted],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert os.path.getsize(grafted) > os.path.getsize(target), "no signature attached"
        return grafted

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()
        cls.keys.close()

    @staticmethod
    def windows(name):
        return "C:\\rot\\%s.exe" % name

    def test_every_signer_of_the_launcher_is_pinned(self):
        values = run_probe(self.machine, self.windows("launcher"), "key", self.windows("launcher"))
        self.assertEqual(values["key"], self.keys.a.pin)
        self.assertEqual(values["keys"], ",".join([self.keys.a.pin, self.keys.b.pin]))
        pinned = run_probe(self.machine, self.windows("launcher"), "pinned")["pinned"]
        self.assertEqual(pinned, ",".join([self.keys.a.pin, self.keys.b.pin]))

    def test_a_download_is_taken_when_any_signature_is_by_a_pinned_key(self):
        pinned = run_probe(self.machine, self.windows("launcher"), "pinned")["pinned"]
        a, b = self.keys.a.pin, self.keys.b.pin
        cases = [
            ("by-a", pinned, "trusted"),
            ("by-b", pinned, "trusted"),
            ("by-c", pinned, "other"),
            # Only its nested signature is by a pinned key.
            ("c-nests-b", b, "trusted"),
            ("c-nests-b", a, "other"),
            ("c-nests-b-tampered", b, "bad"),
            ("c-grafted-b", b, "other"),
        ]
        for name, pins, expected in cases:
            with self.subTest(file=name, pins=pins):
                values = run_probe(self.machine, self.windows("launcher"), "check", self.windows(name), pins)
                self.assertEqual(values["check"], expected)

    def test_the_launcher_takes_an_update_signed_by_its_nested_key_alone(self):
        assert_swaps(self, "C:\\rot", (("update-b", "swapped"), ("update-c", "refused")))

    def test_a_signature_copied_from_another_file_names_no_signer(self):
        values = run_probe(self.machine, self.windows("launcher"), "key", self.windows("c-grafted-b"))
        self.assertEqual(values["keys"], self.c.pin)


if __name__ == "__main__":
    unittest.main()
