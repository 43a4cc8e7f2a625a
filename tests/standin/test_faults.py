"""Each fault does on the wire what it announces."""

import socket
import time
import unittest

from standin_fixture import StandinTestCase

from client import StandinError, generated_body

NOTICE = "/notice/kavrin.txt"


class FaultTests(StandinTestCase):
    def setUp(self):
        super().setUp()
        _, self.normal = self.get(NOTICE)
        self.assertGreater(len(self.normal), 100)

    def test_404_and_500_keep_a_matching_content_length(self):
        cases = [
            ({"kind": "404"}, 404, None),
            ({"kind": "500"}, 500, self.normal),
            ({"kind": "500", "body": "boom"}, 500, b"boom"),
        ]
        for params, status, body in cases:
            with self.subTest(params=params):
                self.server.set_fault(NOTICE, **params)
                reply = self.raw(NOTICE)
                self.assertEqual(reply.status, status)
                self.assertEqual(reply.ending, "complete")
                self.assertEqual(int(reply.headers["content-length"]), len(reply.body))
                if body is not None:
                    self.assertEqual(reply.body, body)

    def test_chunked_has_no_content_length(self):
        self.server.set_fault(NOTICE, "chunked", chunk=16)
        reply = self.raw(NOTICE)
        self.assertEqual(reply.status, 200)
        self.assertNotIn("content-length", reply.headers)
        self.assertEqual(reply.headers["transfer-encoding"], "chunked")
        self.assertTrue(reply.body.startswith(b"10\r\n" + self.normal[:16] + b"\r\n"))
        response, body = self.get(NOTICE)
        self.assertIsNone(response.getheader("Content-Length"))
        self.assertEqual(body, self.normal)

    def test_chunked_to_http10_ends_with_the_connection(self):
        self.server.set_fault(NOTICE, "chunked")
        reply = self.raw(NOTICE, version="HTTP/1.0")
        self.assertNotIn("content-length", reply.headers)
        self.assertNotIn("transfer-encoding", reply.headers)
        self.assertEqual((reply.ending, reply.body), ("eof", self.normal))

    def test_short_body_announces_more_than_it_sends_then_closes(self):
        for params, sent in (({}, len(self.normal) // 2), ({"sent": 7}, 7)):
            with self.subTest(params=params):
                self.server.set_fault(NOTICE, "short", **params)
                reply = self.raw(NOTICE)
                self.assertEqual(int(reply.headers["content-length"]), len(self.normal))
                self.assertEqual(reply.body, self.normal[:sent])
                self.assertEqual(reply.ending, "eof")

    def test_short_body_of_an_empty_endpoint_still_falls_short(self):
        self.server.set_content("/empty", text="")
        self.server.set_fault("/empty", "short")
        reply = self.raw("/empty")
        self.assertEqual((reply.headers["content-length"], reply.body, reply.ending), ("1", b"", "eof"))

    def test_slow_body_trickles_the_whole_body(self):
        self.server.set_content("/big", size=500)
        self.server.set_fault("/big", "slow", chunk=100, delay=0.15)
        reply = self.raw("/big", idle=3.0)
        self.assertEqual(reply.ending, "complete")
        self.assertEqual(len(reply.body), 500)
        self.assertEqual(reply.body, generated_body(500))
        # five pieces, four pauses of 0.15 s between them: a lower bound only
        self.assertGreaterEqual(len(reply.times), 4, "the body arrived at once")
        self.assertGreaterEqual(reply.times[-1][0] - reply.times[0][0], 0.45)

    def test_silent_server_answers_nothing_until_it_lets_go(self):
        self.server.set_fault(NOTICE, "silent", hold=1.5)
        started = time.monotonic()
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=5) as conn:
            conn.sendall(b"GET " + NOTICE.encode() + b" HTTP/1.1\r\nHost: x\r\n\r\n")
            conn.settimeout(1.0)
            with self.assertRaises(socket.timeout):
                conn.recv(1)
            conn.settimeout(5)
            self.assertEqual(conn.recv(1), b"")
        self.assertGreaterEqual(time.monotonic() - started, 1.4)
        self.assertIsNone(self.server.log(NOTICE)[-1]["status"])

    def test_reset_before_any_byte(self):
        self.server.set_fault(NOTICE, "reset")
        reply = self.raw(NOTICE)
        self.assertEqual((reply.ending, reply.data), ("reset", b""))

    def test_reset_after_part_of_the_body(self):
        self.server.set_content("/big", size=200000)
        self.server.set_fault("/big", "reset", after=1000)
        reply = self.raw("/big")
        self.assertEqual(reply.ending, "reset")
        self.assertEqual(reply.headers.get("content-length"), "200000")
        self.assertLessEqual(len(reply.body), 1000)

    def test_times_catch_all_and_clearing(self):
        self.server.set_fault(NOTICE, "404", times=2)
        self.assertEqual([self.get(NOTICE)[0].status for _ in range(3)], [404, 404, 200])

        self.server.set_fault("*", "500")
        self.assertEqual(self.get("/active.htm")[0].status, 500)
        self.server.set_fault("/active.htm", "404")
        self.assertEqual(self.get("/active.htm")[0].status, 404, "a path's own fault comes first")
        self.server.clear_faults("/active.htm")
        self.assertEqual(self.get("/active.htm")[0].status, 500)
        self.server.clear_faults()
        self.assertEqual(self.get("/active.htm")[0].status, 200)
        self.assertEqual(self.server.ping()["ok"], True, "faults never touch the control interface")

    def test_log_names_the_fault_applied(self):
        self.server.set_fault(NOTICE, "reset")
        self.raw(NOTICE)
        self.assertEqual([(e["fault"], e["status"]) for e in self.server.log(NOTICE)], [(None, 200), ("reset", None)])

    def test_silent_holds_the_connection_at_each_stage(self):
        cases = [
            ({"stage": "accept"}, b"", None),
            ({"stage": "status"}, b"HTTP/1.1 200 OK\r\n", None),
            ({"stage": "headers", "after": 10}, None, 10),
        ]
        for params, exact, body_bytes in cases:
            with self.subTest(params=params):
                self.server.set_fault(NOTICE, "silent", **params)
                reply = self.raw(NOTICE, idle=1.0)
                self.assertEqual(reply.ending, "open", "the connection must stay open and quiet")
                if exact is not None:
                    self.assertEqual(reply.data, exact)
                else:
                    self.assertEqual(int(reply.headers["content-length"]), len(self.normal))
                    self.assertEqual(reply.body, self.normal[:body_bytes])
        self.assertEqual(self.server.log(NOTICE)[-3]["status"], None)

    def test_trickle_sends_the_whole_answer_a_few_bytes_at_a_time(self):
        self.server.set_content("/t", text="abcdef")
        self.server.set_fault("/t", "trickle", piece=8, delay=0.05)
        reply = self.raw("/t", idle=3.0)
        self.assertEqual((reply.status, reply.body, reply.ending), (200, b"abcdef", "complete"))
        self.assertGreater(len(reply.times), 5, "the status line and headers came in one piece")
        self.assertLessEqual(max(count for _, count in reply.times), 8)

    def test_redirect_to_itself_unless_told_where(self):
        self.server.set_fault(NOTICE, "redirect")
        reply = self.raw(NOTICE + "?a=1")
        self.assertEqual(reply.status, 302)
        self.assertEqual(reply.headers["location"], "http://127.0.0.1:%d%s?a=1" % (self.server.port, NOTICE))
        self.server.set_fault(NOTICE, "redirect", status=301, location="http://elsewhere.test/x")
        reply = self.raw(NOTICE)
        self.assertEqual((reply.status, reply.headers["location"]), (301, "http://elsewhere.test/x"))
        self.assertEqual(int(reply.headers["content-length"]), len(reply.body))

    def test_flood_puts_many_headers_before_the_normal_answer(self):
        self.server.set_fault(NOTICE, "flood", count=5000)
        reply = self.raw(NOTICE, idle=3.0)
        self.assertEqual(reply.ending, "complete")
        self.assertEqual(reply.status, 200)
        self.assertEqual(sum(1 for name in reply.headers if name.startswith("x-flood-")), 5000)
        self.assertEqual(reply.body, self.normal)

    def test_bad_fault_requests_are_refused(self):
        for path, kind, params in (("/x", "teapot", {}), ("/__standin/log", "404", {}), ("x", "404", {}),
                                   ("/x", "slow", {"delay": -1}), ("/x", "404", {"times": 0}),
                                   ("/x", "silent", {"stage": "never"}), ("/x", "trickle", {"piece": 0}),
                                   ("/x", "redirect", {"location": "http://a/\r\nX: y"})):
            with self.subTest(path=path, kind=kind, params=params):
                with self.assertRaises(StandinError):
                    self.server.set_fault(path, kind, **params)
        self.assertEqual(self.server.state()["faults"], {})


if __name__ == "__main__":
    unittest.main()
