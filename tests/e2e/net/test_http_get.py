"""HttpGet under Wine against the stand-in servers: every fault they inject, with the result and
the file left on disk, the fixed request texts, address splitting, the domain test, the Memory
sink's limit, progress, and a download cancelled from another thread."""

import os
import subprocess
import unittest

from e2elib import Machine, StandinProcess
from client import generated_body as generated_body_of
from net.probe import run_probe, unhex


class HttpGetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.machine = Machine("net-http")
        cls.server = StandinProcess().start()
        cls.machine.point_at(cls.server.host)
        os.makedirs(cls.machine.host_path("C:\\net"), exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.machine.close()

    def setUp(self):
        self.server.reset()

    def url(self, path):
        return "http://%s%s" % (self.server.host, path)

    def get(self, caller, address, name=None, limits=None, timeout=120):
        target = "C:\\net\\%s" % name if name else None
        extra = ([target] if target else []) + (["limits=" + ",".join(map(str, limits))] if limits else [])
        values = run_probe(self.machine, "get", caller, address, *extra, timeout=timeout)
        values["ok"] = values["ok"] == "1"
        if target:
            path = self.machine.host_path(target)
            values["file"] = None
            if os.path.exists(path):
                with open(path, "rb") as f:
                    values["file"] = f.read()
        return values

    def test_faults_with_result_and_file_left(self):
        size = 5000
        body = generated_body_of(size)
        cases = [
            # fault, parameters, expected result, expected file, part kept for the next start
            ("404", {}, False, None, False),
            ("500", {}, True, body, False),
            ("chunked", {}, False, None, False),
            # A failed download leaves nothing under the final name; a cut body keeps its part.
            ("short", {"sent": 1200}, False, None, True),
            ("slow", {"chunk": 1000, "delay": 0.05}, True, body, False),
            ("reset", {}, False, None, False),
            ("reset", {"after": 700}, False, None, True),
            # Exactly the announced length is taken, whatever comes after it.
            ("long", {"declared": 100}, True, body[:100], False),
            ("long", {"declared": 0}, True, b"", False),
        ]
        for n, (kind, params, expected_ok, expected_file, expected_part) in enumerate(cases):
            with self.subTest(fault=kind, params=params):
                path = "/download/fault%d.bin" % n
                self.server.set_fault(path, kind, **params)
                result = self.get("newexe", self.url(path + "?size=%d" % size), "fault%d.bin" % n)
                self.assertEqual(result["ok"], expected_ok)
                self.assertEqual(result["file"], expected_file)
                self.assertEqual(os.path.exists(self.machine.host_path("C:\\net\\fault%d.bin.part" % n)), expected_part)
                self.assertEqual(result["slots_empty"], "1")

    def test_every_download_is_capped_by_its_kind(self):
        mib = 1024 * 1024
        cases = [
            # caller, body size, taken
            ("noticepic", 4 * mib, True),
            ("noticepic", 4 * mib + 1, False),  # the 300 MB "picture" that landed whole
            ("hallconfig", 64 * 1024, True),
            ("hallconfig", 64 * 1024 + 1, False),
            ("updateconfig", 64 * 1024 + 1, False),
            ("newexe", 4 * mib + 1, True),
        ]
        for n, (caller, size, expected_ok) in enumerate(cases):
            with self.subTest(caller=caller, size=size):
                result = self.get(caller, self.url("/download/cap%d.bin?size=%d" % (n, size)), "cap%d.bin" % n)
                self.assertEqual(result["ok"], expected_ok)
                self.assertEqual(result["file"] is not None, expected_ok)
                self.assertFalse(os.path.exists(self.machine.host_path("C:\\net\\cap%d.bin.part" % n)))

    def test_500_keeps_its_own_body(self):
        self.server.set_fault("/download/err.bin", "500", body="server trouble")
        result = self.get("hallconfig", self.url("/download/err.bin"), "err.ini")
        self.assertTrue(result["ok"])
        self.assertEqual(result["file"], b"server trouble")

    def test_empty_body_gives_empty_file_and_success(self):
        self.server.set_content("/download/empty.bin", text="")
        result = self.get("noticepic", self.url("/download/empty.bin"), "empty.bin")
        self.assertTrue(result["ok"])
        self.assertEqual(result["file"], b"")

    def test_existing_file_is_overwritten(self):
        with open(self.machine.host_path("C:\\net\\over.bin"), "wb") as f:
            f.write(b"x" * 10000)
        result = self.get("newexe", self.url("/download/over.bin?size=300"), "over.bin")
        self.assertTrue(result["ok"])
        self.assertEqual(result["file"], generated_body_of(300))

    def test_a_hard_link_under_the_target_name_is_replaced_not_written_through(self):
        # A name planted beforehand as a second link to someone's own file must not hand them the
        # download (the new executable is run elevated after the swap).
        victim = self.machine.host_path("C:\\net\\victim.bin")
        link = self.machine.host_path("C:\\net\\linked.bin")
        with open(victim, "wb") as f:
            f.write(b"someone else's file")
        if os.path.exists(link):
            os.unlink(link)
        os.link(victim, link)
        result = self.get("newexe", self.url("/download/linked.bin?size=300"), "linked.bin")
        self.assertTrue(result["ok"])
        self.assertEqual(result["file"], generated_body_of(300))
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), b"someone else's file")
        self.assertEqual(os.stat(link).st_nlink, 1)

    def test_fixed_request_texts(self):
        self.assertTrue(self.get("newexe", self.url("/download/texts.bin?size=10"), "texts.bin")["ok"])
        [entry] = self.server.log("/download/texts.bin")
        self.assertEqual(entry["method"], "GET")
        self.assertEqual(entry["version"], "HTTP/1.1")
        self.assertEqual(entry["user_agent"], "Dovra")
        headers = {name.lower(): value for name, value in entry["headers"]}
        self.assertEqual(headers["accept-language"], "zh-cn")
        self.assertEqual(headers["content-type"], "application/x-www-form-urlencoded")
        self.assertEqual(headers["connection"], "close")

    def test_no_thread_outlives_a_fetch(self):
        # A pooled connection would keep a thread of WinInet's (and its stack) for a minute.
        for caller, path, name in (("noticetext", "/notice/kavrin.txt", None),
                                   ("newexe", "/download/pooled.bin?size=3000", "pooled.bin")):
            result = self.get(caller, self.url(path), name)
            self.assertTrue(self.server.log(path.split("?")[0]), caller)
            self.assertEqual(result["threads_left"], "0", caller)

    def test_address_splitting(self):
        # host:port with the object name a/b; nothing after the host asks for the root.
        self.assertFalse(self.get("newexe", self.url("/a/b"), "ab.bin")["ok"])  # the stand-in has no /a/b: 404
        self.assertEqual([e["path"] for e in self.server.log()], ["/a/b"])
        self.server.clear_log()
        self.assertFalse(self.get("newexe", "http://" + self.server.host, "root.bin")["ok"])
        self.assertEqual([e["path"] for e in self.server.log()], ["/"])

    def test_update_configuration_address_has_no_scheme(self):
        result = self.get("updateconfig", self.server.host + "/update/ConfigKavrin.htm", "ConfigKavrin.htm")
        self.assertTrue(result["ok"])
        self.assertIn(b"[VerKey]", result["file"])
        self.assertIn(b"UpdAddr=http://", result["file"])

    def test_domain_test_refuses_other_hosts_without_a_request(self):
        port = self.server.host.split(":")[1]
        for address in ("http://localhost:%s/download/d.bin" % port,
                        "http://localhost:%s/127.0.0.1/d.bin" % port,
                        "http://localhost:%s/d.bin?127.0.0.1" % port):
            with self.subTest(address=address):
                self.assertFalse(self.get("hallexe", address, "d.bin")["ok"])
                self.assertIsNone(self.get("hallexe", address, "d.bin")["file"])
        self.assertEqual(self.server.log(), [])
        # Without the test (the game-hall configuration) the same host is fetched.
        self.assertTrue(self.get("hallconfig", "http://localhost:%s/update/ConfigAbc.htm" % port, "Abc.ini")["ok"])

    def test_domain_test_holds_for_the_host_a_redirect_leads_to(self):
        port = self.server.host.split(":")[1]
        outside = "http://localhost:%s/download/moved.bin?size=300" % port
        inside = "http://127.0.0.1:%s/download/moved.bin?size=300" % port
        for n, (target, expected_ok) in enumerate(((outside, False), (inside, True))):
            with self.subTest(target=target):
                self.server.clear_log()
                self.server.set_content("/download/redirect%d.bin" % n, status=302, text="moved",
                                        headers={"Location": target})
                result = self.get("newexe", self.url("/download/redirect%d.bin" % n), "redirect%d.bin" % n)
                self.assertEqual(result["ok"], expected_ok)
                self.assertEqual(result["file"], generated_body_of(300) if expected_ok else None)
                # The refused host gets no request at all: the test comes before each hop is sent.
                hosts = [dict((k.lower(), v) for k, v in e["headers"]).get("host") for e in self.server.log()]
                self.assertNotIn("localhost:%s" % port, hosts)

    def test_silence_ends_at_the_idle_limit(self):
        # accept and never answer; a status line then silence; headers and 10 bytes then silence
        for n, params in enumerate(({"stage": "accept"}, {"stage": "status"}, {"stage": "headers", "after": 10})):
            with self.subTest(params=params):
                path = "/download/silent%d.bin" % n
                self.server.set_fault(path, "silent", **params)
                result = self.get("noticepic", self.url(path + "?size=3000"), "silent%d.bin" % n,
                                  limits=(2000, 2000, 20000, 20000, 0, 0))
                self.assertFalse(result["ok"])
                self.assertLess(int(result["ms"]), 8000)
                self.assertIsNone(result["file"])

    def test_trickled_answer_ends_at_the_response_deadline(self):
        # 30 s without limits
        self.server.set_fault("/download/head.bin", "trickle", piece=1, delay=0.2)
        result = self.get("noticepic", self.url("/download/head.bin?size=3000"), "head.bin",
                          limits=(2000, 2000, 3000, 20000, 0, 0))
        self.assertFalse(result["ok"])
        self.assertEqual(result["error"], "12002")  # ERROR_INTERNET_TIMEOUT
        self.assertLess(int(result["ms"]), 6000)
        self.assertIsNone(result["file"])

    def test_header_flood_ends_at_the_response_deadline(self):
        # Wine takes in headers in quadratic time: minutes without limits.
        self.server.set_fault("/download/flood.bin", "flood", count=200000)
        try:
            result = self.get("noticepic", self.url("/download/flood.bin?size=3000"), "flood.bin",
                              limits=(2000, 2000, 3000, 20000, 0, 0), timeout=60)
        except subprocess.TimeoutExpired:
            # Measured: in about one run of eight under Wine the whole process stands still until
            # the flood is taken in (its waiting thread, polling the performance counter, as well).
            self.skipTest("Wine held the process still during the flood")
        # Either way the flood costs at most about the deadline: a download kept out of the cache
        # takes the headers in fast enough to finish, one written to the cache is cut.
        self.assertLess(int(result["ms"]), 6000)
        if result["ok"]:
            self.assertEqual(len(result["file"] or b""), 3000)
        else:
            self.assertEqual(result["error"], "12002")
            self.assertIsNone(result["file"])

    def test_a_body_that_stops_coming_is_cut_and_a_steady_slow_one_is_not(self):
        paced = (2000, 2000, 5000, 0, 2000, 1000)
        self.server.set_fault("/download/crawl.bin", "slow", chunk=10, delay=0.2)  # 50 bytes a second
        result = self.get("newexe", self.url("/download/crawl.bin?size=100000"), "crawl.bin", limits=paced)
        self.assertFalse(result["ok"])
        self.assertEqual(result["error"], "12002")
        self.assertLess(int(result["ms"]), 8000)
        self.server.set_fault("/download/steady.bin", "slow", chunk=1000, delay=0.5)  # 2000 bytes a second
        result = self.get("newexe", self.url("/download/steady.bin?size=9000"), "steady.bin", limits=paced)
        self.assertTrue(result["ok"])
        self.assertGreater(int(result["ms"]), 3500, "slower than any limit of the whole transfer")
        self.assertEqual(result["file"], generated_body_of(9000))

    def test_redirect_loop_ends_after_five_hops(self):
        self.server.set_fault("/download/loop.bin", "redirect")
        result = self.get("newexe", self.url("/download/loop.bin"), "loop.bin")
        self.assertFalse(result["ok"])
        self.assertEqual(result["error"], "12156")  # ERROR_HTTP_REDIRECT_FAILED
        self.assertEqual(len(self.server.log("/download/loop.bin")), 6)
        self.assertIsNone(result["file"])

    def test_ping_to_a_silent_server_ends_within_its_own_limits(self):
        self.server.set_fault("/active.htm", "silent")
        result = self.get("ping", "http://%s/active.htm?tag=kavrin&ver=3.0.0.1&count=1" % self.server.host)
        self.assertFalse(result["ok"])
        self.assertLess(int(result["ms"]), 15000)

    def test_notice_must_be_shorter_than_1024_bytes(self):
        record = "1|2099-12-31|系统公告||维护通知||3".encode("gbk")
        for size, expected_ok in ((1023, True), (1024, False)):
            with self.subTest(size=size):
                text = record + b"x" * (size - len(record))
                self.server.set_content_bytes("/notice/kavrin.txt", text)
                result = self.get("noticetext", self.url("/notice/kavrin.txt"))
                self.assertEqual(result["ok"], expected_ok)
                if expected_ok:
                    # Converted from the machine's ANSI code page, whichever it is.
                    text = unhex(result["text"])
                    self.assertTrue(text.startswith("1|2099-12-31|"), text[:20])
                    self.assertTrue(text.endswith("x" * 900))
                else:
                    self.assertEqual(result["text"], "")

    def test_short_notice_is_refused(self):
        self.server.set_fault("/notice/kavrin.txt", "short", sent=10)
        self.assertFalse(self.get("noticetext", self.url("/notice/kavrin.txt"))["ok"])

    def test_progress_bar_and_label(self):
        result = self.get("hallexe", self.url("/download/Abc.exe?size=10240"), "Abc.exe")
        self.assertTrue(result["ok"])
        self.assertEqual(result["pos"], "100")
        labels = [unhex(t) for t in result["label_texts"].split(",")]
        self.assertIn("已加载  50%", labels)
        self.assertEqual(labels[-1], "已加载  100%")
        self.assertEqual(labels[:10], ["已加载  %d%%" % p for p in range(10, 101, 10)])
        # The executable download has a bar only.
        result = self.get("newexe", self.url("/download/bar.bin?size=2048"), "bar.bin")
        self.assertEqual((result["pos"], result["labels"]), ("100", "0"))

    def test_ping_sends_without_reading_and_verifies_the_scheme(self):
        self.assertTrue(self.get("ping", "HTTP://%s/active.htm?tag=kavrin&ver=3.0.0.1&count=7" % self.server.host)["ok"])
        [entry] = self.server.wait_for("/active.htm")
        self.assertEqual(entry["args"], [["tag", "kavrin"], ["ver", "3.0.0.1"], ["count", "7"]])
        result = self.get("ping", "ftp://%s/active.htm" % self.server.host)
        self.assertFalse(result["ok"])
        self.assertEqual(result["error"], "12006")  # ERROR_INTERNET_UNRECOGNIZED_SCHEME
        # A refused connection leaves its own error behind, after the handles are closed.
        result = self.get("ping", "http://127.0.0.1:1/active.htm")
        self.assertFalse(result["ok"])
        self.assertEqual(result["error"], "12029")  # ERROR_INTERNET_CANNOT_CONNECT

    def test_cancel_from_another_thread_releases_every_handle_once(self):
        self.server.set_fault("/download/slow.bin", "slow", chunk=512, delay=0.05)
        result = run_probe(self.machine, "cancel", self.url("/download/slow.bin?size=65536"), "C:\\net\\slow.bin")
        for prefix in ("warm_", ""):
            with self.subTest(run=prefix or "measured"):
                self.assertGreater(int(result[prefix + "size_at_cancel"]), 0)
                self.assertEqual(result[prefix + "result"], "1", "the worker ended on its own with false")
                self.assertEqual(result[prefix + "thread_cleared"], "1")
                self.assertEqual(result[prefix + "file_released"], "1")
                self.assertLess(int(result[prefix + "cancel_ms"]), 3000)
                self.assertEqual(result[prefix + "final_absent"], "1")
        self.assertEqual(int(result["after"]), int(result["before"]))
        # The worker that ended on its own took its partial file with it.
        self.assertEqual(int(result["part_size"]), 0)

    def test_cancel_of_a_stalled_download_ends_within_the_grace_time(self):
        # One piece, then silence: a read blocked on it may have to be cut short by termination.
        self.server.set_fault("/download/stall.bin", "slow", chunk=512, delay=30)
        result = run_probe(self.machine, "cancel", self.url("/download/stall.bin?size=2048"), "C:\\net\\stall.bin")
        for prefix in ("warm_", ""):
            with self.subTest(run=prefix or "measured"):
                self.assertLess(int(result[prefix + "cancel_ms"]), 2500)
                self.assertEqual(result[prefix + "thread_cleared"], "1")
                self.assertEqual(result[prefix + "file_released"], "1")
                self.assertEqual(result[prefix + "final_absent"], "1")
        # A terminated worker leaves its partial file under the temporary name only.
        self.assertEqual(int(result["part_size"]), 512)


if __name__ == "__main__":
    unittest.main()
