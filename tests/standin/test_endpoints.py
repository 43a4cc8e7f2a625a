"""The operator endpoints answer with the paths, keys and formats the launcher reads."""

import configparser
import os
import re
import struct
import unittest
from urllib.parse import parse_qs, urlencode, urlsplit

from standin_fixture import StandinTestCase

from client import StandinError, generated_body, version_key


def profile(body):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read_string(body.decode("gbk"))
    return parser


class UpdateProfileTests(StandinTestCase):
    def test_default_profile_text(self):
        response, body = self.get("/update/ConfigKavrin.htm")
        self.assertEqual(response.status, 200)
        self.assertEqual(int(response.getheader("Content-Length")), len(body))
        self.assertEqual(body.decode("ascii"), "[VerKey]\r\nKavrin=ffffffffffffffffffffffffffff3001\r\n"
                         "UpdAddr=http://%s/download/NewKavrin.exe\r\n" % self.server.host)

    def test_configured_key_address_and_a_missing_key(self):
        self.server.config({"update": {"Kavrin": {"Kavrin": "ABC3001", "UpdAddr": "http://dl.example:81/x.exe"}}})
        self.assertEqual(dict(profile(self.get("/update/ConfigKavrin.htm")[1])["VerKey"]),
                         {"Kavrin": "ABC3001", "UpdAddr": "http://dl.example:81/x.exe"})
        self.server.config({"update": {"Kavrin": {"Kavrin": None}}})
        self.assertEqual(dict(profile(self.get("/update/ConfigKavrin.htm")[1])["VerKey"]),
                         {"UpdAddr": "http://dl.example:81/x.exe"})

    def test_hall_profiles(self):
        self.assertEqual(profile(self.get("/update/ConfigAbc.htm")[1])["VerKey"]["UpdAddr"],
                         "http://%s/download/Abc.exe" % self.server.host)
        self.server.config({"update": {"Demo": {"UpdAddr": "http://{host}/download/hall.exe?size=10"}}})
        self.assertEqual(profile(self.get("/update/ConfigDemo.htm")[1])["VerKey"]["UpdAddr"],
                         "http://%s/download/hall.exe?size=10" % self.server.host)
        self.assertEqual(self.get("/update/Config.htm")[0].status, 404)

    def test_addresses_follow_the_host_asked_for(self):
        cases = [
            ({"Host": "localhost:8080"}, {}, "localhost:8080"),
            ({"Host": "<b>:1"}, {}, self.server.host),
            ({"Host": "localhost:8080"}, {"public_host": "dl.morvane.test:99"}, "dl.morvane.test:99"),
        ]
        for headers, config, host in cases:
            with self.subTest(headers=headers, config=config):
                self.server.config(config)
                body = self.get("/update/ConfigKavrin.htm", headers)[1]
                self.assertEqual(profile(body)["VerKey"]["UpdAddr"], "http://%s/download/NewKavrin.exe" % host)

    def test_version_key_helper(self):
        path = os.path.join(self.server.state_dir, "k.exe")
        with open(path, "wb") as f:
            f.write(b"abc")
        self.assertEqual(version_key(path), "900150983cd24fb0d6963f7d28e1" + "3001")  # MD5("abc")


class NoticeTests(StandinTestCase):
    def test_seven_fields_in_the_ansi_code_page(self):
        response, body = self.get("/notice/kavrin.txt")
        self.assertLess(len(body), 1024)
        self.assertEqual(int(response.getheader("Content-Length")), len(body))
        fields = body.decode("gbk").split("|")
        self.assertEqual(len(fields), 7)
        self.assertEqual(fields[1], "2099-12-31")
        self.assertEqual(fields[2], "系统公告")
        self.assertEqual(fields[5], "http://%s/notice/pic.png" % self.server.host)
        self.assertEqual(fields[6], "3")

    def test_configured_record_keeps_empty_fields(self):
        self.server.config({"notice": {"id": "n2", "last_day": "2024-05-01", "title": "维护", "link": "",
                                       "text": "今晚维护", "picture": None, "times": "1"}})
        self.assertEqual(self.get("/notice/kavrin.txt")[1].decode("gbk"), "n2|2024-05-01|维护||今晚维护||1")
        self.server.config({"notice": {"encoding": "utf-8"}})
        self.assertEqual(self.get("/notice/kavrin.txt")[1].decode("utf-8").split("|")[2], "维护")

    def test_picture_is_a_75_by_80_png(self):
        response, body = self.get("/notice/pic.png")
        self.assertEqual(body[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", body[16:24]), (75, 80))


class StatisticsAndLogTests(StandinTestCase):
    def test_ping_query_and_headers_are_logged(self):
        path = "/install.htm?tag=kavrin&ver=3.0.0.1&count=1"
        response, body = self.get(path, {"User-Agent": "Dovra", "Accept-Language": "zh-cn",
                                         "Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual((response.status, body), (200, b"OK"))
        self.get("/active.htm?tag=websina&ver=3.0.0.1&count=2", {"Accept": "*/*"})
        [entry] = self.server.wait_for("/install.htm")
        self.assertEqual(entry["method"], "GET")
        self.assertEqual(entry["query"], "tag=kavrin&ver=3.0.0.1&count=1")
        self.assertEqual(entry["args"], [["tag", "kavrin"], ["ver", "3.0.0.1"], ["count", "1"]])
        self.assertEqual(entry["user_agent"], "Dovra")
        self.assertIsNone(entry["accept"])
        self.assertIn(["Accept-Language", "zh-cn"], entry["headers"])
        self.assertGreater(entry["time"], 0)
        self.assertEqual([e["path"] for e in self.server.log()], ["/install.htm", "/active.htm"])
        self.assertEqual(self.server.log("/active.htm")[0]["accept"], "*/*")
        self.server.clear_log()
        self.assertEqual(self.server.log(), [])

    def test_control_requests_are_not_logged(self):
        self.server.state()
        self.get("/uninstall.htm?tag=kavrin&ver=3.0.0.1&count=1")
        self.assertEqual([e["path"] for e in self.server.log()], ["/uninstall.htm"])


class DownloadAndContentTests(StandinTestCase):
    def test_state_folder_file_generated_size_and_refused_names(self):
        data = bytes(range(256)) * 40
        with open(os.path.join(self.server.state_dir, "NewKavrin.exe"), "wb") as f:
            f.write(data)
        self.assertEqual(self.get("/download/NewKavrin.exe")[1], data)
        self.assertEqual(self.get("/download/Other.exe?size=1000")[1], generated_body(1000))
        self.assertEqual(len(self.get("/download/Other.exe")[1]), 65536)
        for path in ("/download/.port", "/download/..%2F..%2Fetc%2Fpasswd", "/download/../state.py"):
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0].status, 404)

    def test_content_overrides(self):
        self.server.set_content("/notice/kavrin.txt", text="公告" * 600, encoding="gbk", status=203)
        response, body = self.get("/notice/kavrin.txt")
        self.assertEqual((response.status, len(body)), (203, 2400))
        self.server.set_content_bytes("/blob", b"\x00\xff", content_type="image/jpeg", headers={"X-A": "1"})
        response, body = self.get("/blob")
        self.assertEqual((body, response.getheader("Content-Type"), response.getheader("X-A")),
                         (b"\x00\xff", "image/jpeg", "1"))
        with open(os.path.join(self.server.state_dir, "pic.jpg"), "wb") as f:
            f.write(b"JFIF")
        self.server.set_content("/notice/pic.png", file="pic.jpg")
        self.assertEqual(self.get("/notice/pic.png")[1], b"JFIF")
        self.server.clear_content("/notice/kavrin.txt")
        self.assertEqual(self.get("/notice/kavrin.txt")[0].status, 200)
        for bad in ({"file": "../x"}, {"text": "a", "size": 1}, {"headers": {"X": "a\r\nB: c"}}):
            with self.subTest(bad=bad):
                with self.assertRaises(StandinError):
                    self.server.set_content("/x", **bad)


class RangeTests(StandinTestCase):
    PATH = "/download/Big.exe?size=1000"

    def test_range_answers_the_rest_while_the_validator_holds(self):
        response, whole = self.get(self.PATH)
        self.assertEqual(response.status, 200)
        etag, date = response.getheader("ETag"), response.getheader("Last-Modified")
        self.assertTrue(etag.startswith('"'))
        cases = [
            ({"Range": "bytes=400-"}, 206, whole[400:], "bytes 400-999/1000"),
            ({"Range": "bytes=400-", "If-Range": etag}, 206, whole[400:], "bytes 400-999/1000"),
            ({"Range": "bytes=400-", "If-Range": date}, 206, whole[400:], "bytes 400-999/1000"),
            ({"Range": "bytes=10-19"}, 206, whole[10:20], "bytes 10-19/1000"),
            ({"Range": "bytes=400-", "If-Range": '"other"'}, 200, whole, None),
            ({"Range": "bytes=1000-"}, 416, b"", "bytes */1000"),
            ({"Range": "lines=1-"}, 200, whole, None),
        ]
        for headers, status, body, content_range in cases:
            with self.subTest(headers=headers):
                response, data = self.get(self.PATH, headers)
                self.assertEqual((response.status, data), (status, body))
                self.assertEqual(response.getheader("Content-Range"), content_range)

    def test_changed_validator_and_a_cut_range(self):
        response, whole = self.get(self.PATH)
        etag = response.getheader("ETag")
        self.server.config({"download_etag": '"v2"'})
        response, data = self.get(self.PATH, {"Range": "bytes=400-", "If-Range": etag})
        self.assertEqual((response.status, response.getheader("ETag"), data), (200, '"v2"', whole))
        # The cut applies once, to the range as sent.
        self.server.set_fault("/download/Big.exe", "short", sent=100, times=1)
        reply = self.raw("/download/Big.exe?size=1000")
        self.assertEqual((reply.status, reply.body), (200, whole[:100]))
        response, data = self.get(self.PATH, {"Range": "bytes=100-", "If-Range": '"v2"'})
        self.assertEqual((response.status, data), (206, whole[100:]))


class PageTests(StandinTestCase):
    def test_login_page_commands_qq_link_and_image_buttons(self):
        page = self.get("/tq/?from=site&u=1")[1].decode("utf-8")
        for text in ("'app://loadgame|'", "command('exitgame')", "command('minimize')", 'class="button"',
                     'href="http://%s/qq.aspx?from=site&amp;u=1"' % self.server.host, "S3服-电信》龙腾四海"):
            self.assertIn(text, page)
        strip = self.get("/tq/img/btn_login.png")[1]
        self.assertEqual(struct.unpack(">II", strip[16:24]), (3 * 120, 36))

    def test_login_page_escapes_configured_text(self):
        self.server.config({"login": {"servers": [{"id": "1", "label": "</script><b>"}]}})
        page = self.get("/tq/?x=%22%3E")[1].decode("utf-8")
        self.assertNotIn("<b>", page)
        self.assertIn("&lt;/script&gt;&lt;b&gt;", page)

    def test_game_page_loader_and_hall_links(self):
        page = self.get("/game/play.htm?server=3&username=alice")[1].decode("utf-8")
        self.assertIn("WMainLoader.swf?username=alice", page)
        self.assertIn('href="app://entergame|demo"', page)
        self.assertIn('href="app://entergame|demo|http://%s/site/"' % self.server.host, page)
        movie = self.get("/game/WMainLoader.swf?username=alice")[1]
        self.assertEqual((movie[:3], struct.unpack("<I", movie[4:8])[0]), (b"FWS", len(movie)))
        for path in ("/webgame/", "/site/", "/notice/detail.htm"):
            self.assertEqual(self.get(path)[0].status, 200, path)

    def _follow_sign_in(self):
        page = self.get("/qq.aspx?from=tq")[1].decode("utf-8")
        target = urlsplit(re.search(r'location\.replace\("([^"]+)"\)', page).group(1))
        self.assertEqual(target.path, "/oauth2.0/authorize")
        query = parse_qs(target.query)
        self.assertEqual(query["redirect_uri"], ["http://%s/isLogin/tq/inpage/qqback.aspx" % self.server.host])
        self.assertEqual(self.get(target.path + "?" + target.query)[0].status, 200)
        response, _ = self.get("/oauth2.0/login?" + urlencode(
            {"redirect_uri": query["redirect_uri"][0], "state": query["state"][0], "account": "12345"}))
        self.assertEqual(response.status, 302)
        callback = urlsplit(response.getheader("Location"))
        self.assertEqual(callback.path, "/isLogin/tq/inpage/qqback.aspx")
        return callback.path + "?" + callback.query

    def test_qq_sign_in_sets_the_login_cookie_once_per_code(self):
        callback = self._follow_sign_in()
        response, _ = self.get(callback)
        cookies = response.msg.get_all("Set-Cookie")
        self.assertTrue(any(re.match(r"tq_login_key=[0-9a-f]{32}; Path=/$", c) for c in cookies), cookies)
        self.assertIn("tq_login_name=QQ12345; Path=/", cookies)
        self.assertIsNone(self.get(callback)[0].getheader("Set-Cookie"), "a code is good for one sign-in")

    def test_qq_sign_in_variants(self):
        self.server.config({"qq": {"set_cookie": False}})
        self.assertIsNone(self.get(self._follow_sign_in())[0].getheader("Set-Cookie"))
        self.server.config({"qq": {"set_cookie": True, "require_code": False, "cookie_value": "k1"}})
        cookies = self.get("/isLogin/tq/inpage/qqback.aspx")[0].msg.get_all("Set-Cookie")
        self.assertIn("tq_login_key=k1; Path=/", cookies)
        self.server.config({"qq": {"redirect": "302"}})
        response, _ = self.get("/qq.aspx?")
        self.assertEqual(response.status, 302)
        self.assertTrue(response.getheader("Location").startswith("http://%s/oauth2.0/authorize?" % self.server.host))

    def test_authorisation_sends_codes_only_to_the_callback(self):
        for query in ({"response_type": "code", "redirect_uri": "http://evil.test/isLogin/tq/inpage/qqback.aspx"},
                      {"response_type": "token", "redirect_uri": "http://%s/isLogin/tq/inpage/qqback.aspx" %
                       self.server.host}):
            with self.subTest(query=query):
                self.assertEqual(self.get("/oauth2.0/authorize?" + urlencode(query))[0].status, 400)
        self.assertEqual(self.get("/oauth2.0/login?" + urlencode(
            {"redirect_uri": "http://evil.test/", "account": "1"}))[0].status, 400)


if __name__ == "__main__":
    unittest.main()
