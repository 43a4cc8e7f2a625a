"""The HTTP request handler: routes a request, records it, then sends the answer, faulty or not."""

import json
import os
import re
import select
import socket
import struct
import sys
import time
import traceback
from http.server import BaseHTTPRequestHandler
from urllib.parse import parse_qsl, urlsplit

import control
import routes
from bodies import iter_pieces

MAX_CONTROL_BODY = 64 << 20
PIECE = 64 << 10
HOST_FORM = re.compile(r"^[A-Za-z0-9.-]{1,253}(:[0-9]{1,5})?$")


class StandinHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandinHTTP/1.0"

    def version_string(self):
        return self.server_version

    def log_message(self, format, *args):
        if getattr(self.server, "verbose", False):
            sys.stderr.write("%s - %s\n" % (self.address_string(), format % args))

    # request entry points

    def do_GET(self):
        self._dispatch()

    def do_POST(self):
        self._dispatch()

    def do_HEAD(self):
        self._dispatch()

    def _dispatch(self):
        parts = urlsplit(self.path)
        path = parts.path or "/"
        if path.startswith(control.PREFIX):
            self._control(path, parts.query)
        else:
            self._endpoint(path, parts.query)

    # control interface

    def _control(self, path, query):
        payload = None
        if self.command == "POST":
            length = self.headers.get("Content-Length", "0")
            if not length.isdigit() or int(length) > MAX_CONTROL_BODY:
                self._send_json(413, {"error": "body missing or too large"})
                self.close_connection = True
                return
            raw = self.rfile.read(int(length))
            try:
                payload = json.loads(raw.decode("utf-8")) if raw.strip() else {}
            except (UnicodeDecodeError, ValueError) as e:
                self._send_json(400, {"error": "bad JSON: %s" % e})
                return
        try:
            status, result = control.handle(self.server.state, self.command, path,
                                            dict(parse_qsl(query, keep_blank_values=True)), payload,
                                            self.server.server_address[1])
        except (control.ControlError, KeyError, TypeError, ValueError) as e:
            status, result = 400, {"error": str(e) or e.__class__.__name__}
        self._send_json(status, result)

    def _send_json(self, status, result):
        data = json.dumps(result, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    # operator endpoints

    def _public_host(self, config):
        configured = str(config.get("public_host") or "")
        if configured:
            return configured
        host = (self.headers.get("Host") or "").strip()
        if HOST_FORM.match(host):
            return host
        return "127.0.0.1:%d" % self.server.server_address[1]

    def _endpoint(self, path, query):
        state = self.server.state
        config = state.config()
        if self.command == "POST":
            response = routes.Response(405, "text/plain; charset=utf-8", b"GET only")
        else:
            try:
                response = routes.respond(routes.Request(path, query, self._public_host(config), config, state, self.headers))
            except Exception:
                traceback.print_exc()
                response = routes.Response(500, "text/plain; charset=utf-8", b"stand-in error")
        fault = state.take_fault(path)
        state.record({
            "time": time.time(),
            "method": self.command,
            "path": path,
            "query": query,
            "args": parse_qsl(query, keep_blank_values=True),
            "version": self.request_version,
            "headers": list(self.headers.items()),
            "user_agent": self.headers.get("User-Agent"),
            "accept": self.headers.get("Accept"),
            "status": _fault_status(fault, response),
            "fault": fault["kind"] if fault else None,
        })
        kind = fault["kind"] if fault else None
        if kind == "reset" and fault.get("after") is None:
            self._reset()
        elif kind == "404":
            self._send_plain(routes.not_found())
        elif kind == "500":
            if "body" in fault:
                response = routes.Response(500, "text/plain; charset=utf-8", fault["body"].encode("utf-8"))
            response.status = 500
            self._send_plain(response)
        elif kind == "chunked":
            self._send_chunked(response, fault["chunk"])
        elif kind == "short":
            self._send_short(response, fault.get("sent"))
        elif kind == "slow":
            self._send_slow(response, fault["chunk"], fault["delay"])
        elif kind == "reset":
            self._send_then_reset(response, fault["after"])
        elif kind == "silent":
            self._send_then_hold(response, fault["stage"], fault["after"], fault["hold"])
        elif kind == "trickle":
            self._send_trickled(response, fault["piece"], fault["delay"])
        elif kind == "redirect":
            self._send_redirect(path, query, fault["status"], fault["location"])
        elif kind == "flood":
            self._send_flooded(response, fault["count"])
        elif kind == "long":
            self._send_longer(response, fault["declared"])
        else:
            self._send_plain(response)

    def _start(self, response, length=None, extra=()):
        self.send_response(response.status)
        self.send_header("Content-Type", response.content_type)
        for name, value in list(response.headers) + list(extra):
            self.send_header(name, value)
        # As web servers do: a client that asks for the connection to end hears that it will.
        if self.headers.get("Connection", "").strip().lower() == "close" and not any(
                name.lower() == "connection" for name, _ in list(response.headers) + list(extra)):
            self.send_header("Connection", "close")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.end_headers()

    def _write_body(self, body, limit=None, piece=PIECE, delay=0.0):
        if self.command == "HEAD":
            return
        for i, data in enumerate(iter_pieces(body, piece, limit)):
            if delay and i:
                time.sleep(delay)
            self.wfile.write(data)

    def _send_plain(self, response):
        self._start(response, response.body.length)
        self._write_body(response.body)

    def _send_chunked(self, response, chunk):
        if self.request_version == "HTTP/1.0":
            # HTTP/1.0 has no chunked coding: the body ends with the connection instead.
            self.close_connection = True
            self._start(response, None, [("Connection", "close")])
            self._write_body(response.body, piece=chunk)
            return
        self._start(response, None, [("Transfer-Encoding", "chunked")])
        if self.command != "HEAD":
            for data in iter_pieces(response.body, chunk):
                self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
            self.wfile.write(b"0\r\n\r\n")

    def _send_short(self, response, sent):
        declared = max(response.body.length, 1)
        sent = declared // 2 if sent is None else min(sent, declared - 1)
        self.close_connection = True
        self._start(response, declared)
        self._write_body(response.body, limit=sent)
        self.wfile.flush()

    def _send_slow(self, response, chunk, delay):
        self._start(response, response.body.length)
        self._write_body(response.body, piece=chunk, delay=delay)

    def _send_then_reset(self, response, after):
        self._start(response, response.body.length)
        self._write_body(response.body, limit=after)
        self.wfile.flush()
        # Without a pause the peer can meet the reset before it has read the bytes ahead of it (Wine's
        # internet layer then reports nothing received), and the case would no longer be "cut after N".
        time.sleep(0.3)
        self._reset()

    def _head_bytes(self, response, extra=()):
        """Status line and headers of the response as they would go on the wire, with Content-Length."""
        lines = ["%s %d %s" % (self.protocol_version, response.status, self.responses.get(response.status, ("",))[0]),
                 "Server: " + self.version_string(), "Content-Type: " + response.content_type]
        lines += ["%s: %s" % pair for pair in list(response.headers) + list(extra)]
        lines.append("Content-Length: %d" % response.body.length)
        return ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")

    def _hold(self, seconds):
        """Sends nothing more until the client gives up (closes) or the time is over."""
        self.close_connection = True
        self.wfile.flush()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.connection], [], [], min(0.5, max(0.0, deadline - time.monotonic())))
            if ready:
                try:
                    if not self.connection.recv(65536):
                        return
                except OSError:
                    return

    def _send_then_hold(self, response, stage, after, hold):
        if stage != "accept":
            head = self._head_bytes(response)
            self.wfile.write(head[:head.index(b"\r\n") + 2] if stage == "status" else head)
            if stage == "headers":
                self._write_body(response.body, limit=after)
        self._hold(hold)

    def _send_trickled(self, response, piece, delay):
        """The whole answer, status line and headers included, piece bytes at a time."""
        self.close_connection = True
        data = self._head_bytes(response)
        if self.command != "HEAD":
            data += b"".join(iter_pieces(response.body, PIECE))
        for offset in range(0, len(data), piece):
            if offset:
                time.sleep(delay)
            self.wfile.write(data[offset:offset + piece])
            self.wfile.flush()

    def _send_redirect(self, path, query, status, location):
        if location is None:
            location = "http://%s%s%s" % (self._public_host(self.server.state.config()), path,
                                          "?" + query if query else "")
        body = ("<a href=\"%s\">moved</a>" % location).encode("utf-8")
        self._send_plain(routes.Response(status, "text/html; charset=utf-8", body, [("Location", location)]))

    def _send_longer(self, response, declared):
        """Announces declared bytes, sends the whole body all the same, then closes."""
        self.close_connection = True
        head = self._head_bytes(response)
        head = head.replace(b"Content-Length: %d\r\n" % response.body.length, b"Content-Length: %d\r\n" % declared)
        self.wfile.write(head)
        self._write_body(response.body)
        self.wfile.flush()

    def _send_flooded(self, response, count):
        head = self._head_bytes(response)
        self.wfile.write(head[:head.index(b"\r\n") + 2])
        line = 0
        while line < count:
            batch = min(count - line, 4096)
            self.wfile.write(b"".join(b"X-Flood-%d: x\r\n" % n for n in range(line, line + batch)))
            line += batch
        self.wfile.write(head[head.index(b"\r\n") + 2:])
        self._write_body(response.body)

    def _reset(self):
        """Closes with SO_LINGER 0, so the peer gets a TCP reset instead of an orderly end."""
        self.close_connection = True
        try:
            self.wfile.flush()
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            # detach: a plain close() would wait for the stream wrappers and the server's shutdown(SHUT_WR),
            # which would send an orderly FIN first.
            os.close(self.connection.detach())
        except OSError:
            pass

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (ConnectionError, BrokenPipeError):
            self.close_connection = True


def _fault_status(fault, response):
    if fault is None:
        return response.status
    if fault["kind"] == "silent" and fault["stage"] == "accept":
        return None
    return {"404": 404, "500": 500, "reset": None if fault.get("after") is None else response.status,
            "redirect": fault.get("status")}.get(fault["kind"], response.status)
