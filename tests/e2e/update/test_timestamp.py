"""A nested signature by a pinned key whose certificate has expired, under Wine through
update_probe.exe: it counts only when an RFC 3161 time-stamp by an authority the machine trusts says
it was made while the certificate was valid. The authority is a stand-in on 127.0.0.1 that stamps as
of the time its address names; the machine trusts one of two such authorities."""

import os
import shutil
import unittest

from e2elib import Machine, StandinProcess
from update.probe import PROBE, assert_swaps, run_probe
from update.signing import Keys, Signer
from update.timestamping import Authority, TimestampServer

# The expired certificate was valid through 2020.
INSIDE = "2020-06-01 12:00:00"
AFTER = "2021-06-01 12:00:00"


class ExpiredNestedSigner(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys = Keys()
        folder = cls.keys.folder
        cls.expired = Signer(folder, "E", expired=True)
        cls.trusted = Authority(folder, "trusted")
        cls.rogue = Authority(folder, "rogue")
        # Trusted too, but its certificate begins after the time it is asked to stamp.
        cls.late = Authority(folder, "late", made="2021-01-01 00:00:00")
        cls.tsa = TimestampServer(folder, [cls.trusted, cls.rogue, cls.late]).start()
        stamps = {
            "bare": None,
            "stamped": cls.tsa.url(cls.trusted, INSIDE),
            "stamped-after-expiry": cls.tsa.url(cls.trusted, AFTER),
            "stamped-by-rogue": cls.tsa.url(cls.rogue, INSIDE),
            "stamped-sha384": cls.tsa.url(cls.trusted, INSIDE, "sha384"),
            "stamped-sha1": cls.tsa.url(cls.trusted, INSIDE, "sha1"),
            "stamped-before-authority": cls.tsa.url(cls.late, INSIDE),
        }
        # Signed by B (never pinned here) with the expired key's signature nested.
        cls.files = {name: cls.nesting(cls.keys.b, name, "new launcher", stamp) for name, stamp in stamps.items()}
        cls.files["redated"] = cls.redated(cls.files["stamped-after-expiry"])
        cls.files["launcher"] = cls.nesting(cls.keys.a, "launcher", "launcher", stamps["stamped"])
        cls.server = StandinProcess().start()
        for name in ("bare", "stamped"):
            update = cls.nesting(cls.keys.b, "update-" + name, "new launcher", stamps[name], version="3.0.0.2")
            shutil.copyfile(update, os.path.join(cls.server.state_dir, "update-%s.exe" % name))
        cls.machine = Machine("update-timestamp")
        cls.machine.point_at(cls.server.host)
        for name, path in cls.files.items():
            cls.machine.copy_in(path, cls.windows(name))
        for authority in (cls.trusted, cls.late):
            root = "C:\\ts\\%s-tsa.der" % authority.name
            cls.machine.copy_in(authority.der, root)
            trusted = run_probe(cls.machine, cls.windows("launcher"), "trust-root", root)
            assert trusted.get("trusted") == "1", trusted

    @classmethod
    def nesting(cls, outer, name, description, stamp, version=None):
        path = outer.sign(PROBE, cls.keys.path(name + ".exe"), description, version=version)
        cls.expired.nest(path, timestamp=stamp)
        return path

    @classmethod
    def redated(cls, stamped):
        """stamped with the time in its token moved back inside the validity: the token's content
        no longer matches what its authority signed (nothing else covers it)."""
        with open(stamped, "rb") as f:
            data = f.read()
        after = AFTER.replace("-", "").replace(":", "").replace(" ", "").encode() + b"Z"
        inside = INSIDE.replace("-", "").replace(":", "").replace(" ", "").encode() + b"Z"
        assert data.count(after) == 1, "the token's time is not in the file once"
        path = cls.keys.path("redated.exe")
        with open(path, "wb") as f:
            f.write(data.replace(after, inside))
        return path

    @classmethod
    def tearDownClass(cls):
        cls.machine.close()
        cls.server.stop()
        cls.tsa.stop()
        cls.keys.close()

    @staticmethod
    def windows(name):
        return "C:\\ts\\%s.exe" % name

    def test_an_expired_nested_signer_counts_only_when_stamped_in_time_by_a_trusted_authority(self):
        cases = [
            ("bare", "other"),
            ("stamped", "trusted"),
            ("stamped-after-expiry", "other"),
            ("stamped-by-rogue", "other"),
            # The authority's own digest: SHA-2 as public authorities sign, not SHA-1.
            ("stamped-sha384", "trusted"),
            ("stamped-sha1", "other"),
            ("stamped-before-authority", "other"),
            ("redated", "other"),
        ]
        for name, expected in cases:
            with self.subTest(file=name):
                values = run_probe(self.machine, self.windows("launcher"), "check", self.windows(name),
                                   self.expired.pin)
                self.assertEqual(values["check"], expected)

    def test_a_launcher_keeps_its_expired_but_stamped_nested_key_pinned(self):
        pinned = run_probe(self.machine, self.windows("launcher"), "pinned")["pinned"]
        self.assertEqual(pinned, ",".join([self.keys.a.pin, self.expired.pin]))

    def test_the_launcher_takes_an_update_stamped_while_the_key_was_valid(self):
        assert_swaps(self, "C:\\ts", (("update-stamped", "swapped"), ("update-bare", "refused")))


if __name__ == "__main__":
    unittest.main()
