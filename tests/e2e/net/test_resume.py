"""A cut program download goes on from where it stopped, at once and at the next start, asking for
the rest with Range and If-Range; a file changed on the server meanwhile comes whole instead."""

import os
import unittest

from e2elib import Machine, StandinProcess
from client import generated_body
from net.probe import run_probe

SIZE = 300000
PATH = "/download/resume.bin"


class ResumeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.machine = Machine("net-resume")
        cls.server = StandinProcess().start()
        cls.machine.point_at(cls.server.host)
        os.makedirs(cls.machine.host_path("C:\\net"), exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.machine.close()

    def setUp(self):
        self.server.reset()
        self.target = "C:\\net\\resume.bin"
        for suffix in ("", ".part", ".resume"):
            path = self.machine.host_path(self.target + suffix)
            if os.path.exists(path):
                os.remove(path)

    def download(self, caller="newexe"):
        address = "http://%s%s?size=%d" % (self.server.host, PATH, SIZE)
        ok = run_probe(self.machine, "get", caller, address, self.target)["ok"] == "1"
        path = self.machine.host_path(self.target)
        data = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                data = f.read()
        return ok, data

    def exists(self, suffix):
        return os.path.exists(self.machine.host_path(self.target + suffix))

    def requests(self):
        return [dict((k.lower(), v) for k, v in entry["headers"]) for entry in self.server.log(PATH)]

    def test_a_cut_body_is_resumed_at_once_and_the_file_is_whole(self):
        for caller in ("newexe", "hallexe"):
            with self.subTest(caller=caller):
                self.setUp()
                self.server.set_fault(PATH, "short", sent=100000, times=1)
                ok, data = self.download(caller)
                self.assertTrue(ok)
                self.assertEqual(data, generated_body(SIZE))
                first, retry = self.requests()
                self.assertNotIn("range", first)
                self.assertEqual(retry["range"], "bytes=100000-")
                self.assertEqual(retry["if-range"], '"pattern-%x"' % SIZE)
                self.assertEqual([e["status"] for e in self.server.log(PATH)], [200, 206])
                self.assertFalse(self.exists(".part") or self.exists(".resume"))

    def test_a_kept_part_goes_on_at_the_next_start_unless_the_file_changed(self):
        for changed in (False, True):
            with self.subTest(changed=changed):
                self.setUp()
                # The first answer and its three retries all cut: the part waits for the next start.
                self.server.set_fault(PATH, "short", sent=20000, times=4)
                ok, data = self.download()
                self.assertFalse(ok)
                self.assertIsNone(data)
                self.assertTrue(self.exists(".part") and self.exists(".resume"))
                have = os.path.getsize(self.machine.host_path(self.target + ".part"))
                self.assertEqual(have, 80000)
                self.server.clear_log()
                if changed:
                    self.server.config({"download_etag": '"v2"'})
                ok, data = self.download()
                self.assertTrue(ok)
                self.assertEqual(data, generated_body(SIZE))
                (request,) = self.requests()
                self.assertEqual(request["range"], "bytes=%d-" % have)
                self.assertEqual([e["status"] for e in self.server.log(PATH)], [200 if changed else 206])
                self.assertFalse(self.exists(".part") or self.exists(".resume"))


if __name__ == "__main__":
    unittest.main()
