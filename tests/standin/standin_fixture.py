"""One stand-in server per test module, reset before each test; raw-socket helpers to see the wire."""

import http.client
import os
import socket
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "standin"))

from client import StandinProcess  # noqa: E402


class RawReply:
    """Everything the server sent on one connection, and how the connection ended."""

    def __init__(self, data, ending, times):
        self.data = data
        # "complete" (whole body by its framing), "eof", "reset", or "open" (idle until the time-out)
        self.ending = ending
        self.times = times  # (arrival time, byte count) per received piece
        head, _, self.body = data.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        self.status_line = lines[0] if lines else ""
        self.headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            self.headers[name.strip().lower()] = value.strip()

    @property
    def status(self):
        parts = self.status_line.split()
        return int(parts[1]) if len(parts) > 1 else None


def _complete(data):
    head, found, body = data.partition(b"\r\n\r\n")
    if not found:
        return False
    reply = RawReply(data, "", [])
    if "content-length" in reply.headers:
        return len(body) >= int(reply.headers["content-length"])
    return reply.headers.get("transfer-encoding") == "chunked" and body.endswith(b"0\r\n\r\n")


class StandinTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = StandinProcess().start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.server.reset()

    def get(self, path, headers=None):
        """(response, body) through http.client."""
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("GET", path, headers=headers or {})
            response = connection.getresponse()
            return response, response.read()
        finally:
            connection.close()

    def raw(self, path, version="HTTP/1.1", idle=1.0):
        """Sends one GET and reads until the server closes, resets, or stays idle for idle seconds."""
        request = "GET %s %s\r\nHost: 127.0.0.1:%d\r\nUser-Agent: Dovra\r\n\r\n" % (path, version, self.server.port)
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=idle) as sock:
            sock.sendall(request.encode("ascii"))
            data, times, ending = b"", [], "open"
            while True:
                try:
                    piece = sock.recv(65536)
                except ConnectionResetError:
                    ending = "reset"
                    break
                except socket.timeout:
                    break
                if not piece:
                    ending = "eof"
                    break
                data += piece
                times.append((time.monotonic(), len(piece)))
                if _complete(data):
                    ending = "complete"
                    break
            return RawReply(data, ending, times)
