"""The control interface under /__standin/: JSON in, JSON out."""

import base64
import binascii
import os

from bodies import MAX_GENERATED, BytesBody, FileBody, PatternBody, state_file
from routes import Response

PREFIX = "/__standin/"
FAULT_KINDS = ("404", "500", "chunked", "short", "slow", "reset", "silent", "trickle", "redirect", "flood")
SILENT_STAGES = ("accept", "status", "headers")


class ControlError(Exception):
    pass


def _endpoint_path(value, allow_any=False):
    if not isinstance(value, str) or not (value.startswith("/") or (allow_any and value == "*")):
        raise ControlError("path must be an absolute path" + (" or \"*\"" if allow_any else ""))
    if value.startswith(PREFIX):
        raise ControlError("control paths cannot be changed")
    return value


def _number(fields, key, default, minimum=0, kind=int):
    value = fields.get(key, default)
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, (int, float)) or value < minimum:
        raise ControlError("%s must be a number >= %s" % (key, minimum))
    return kind(value)


class Override:
    """A fixed response for one path, taking the place of the endpoint's own."""

    def __init__(self, fields):
        self.status = _number(fields, "status", 200, 100)
        self.content_type = str(fields.get("content_type") or "application/octet-stream")
        headers = fields.get("headers") or {}
        if not isinstance(headers, dict):
            raise ControlError("headers must be an object")
        for name, value in headers.items():
            if any(c in str(name) + str(value) for c in "\r\n"):
                raise ControlError("header names and values cannot hold line breaks")
        self.headers = [(str(k), str(v)) for k, v in headers.items()]
        sources = [k for k in ("text", "base64", "file", "size") if k in fields]
        if len(sources) > 1:
            raise ControlError("give one of text, base64, file, size")
        self.file = None
        self.size = None
        self.data = b""
        if "text" in fields:
            try:
                self.data = str(fields["text"]).encode(fields.get("encoding") or "utf-8")
            except (LookupError, UnicodeEncodeError) as e:
                raise ControlError("cannot encode text: %s" % e)
            if "content_type" not in fields:
                self.content_type = "text/plain; charset=%s" % (fields.get("encoding") or "utf-8")
        elif "base64" in fields:
            try:
                self.data = base64.b64decode(str(fields["base64"]), validate=True)
            except (binascii.Error, ValueError) as e:
                raise ControlError("bad base64: %s" % e)
        elif "file" in fields:
            self.file = str(fields["file"])
        elif "size" in fields:
            self.size = _number(fields, "size", 0)
            if self.size > MAX_GENERATED:
                raise ControlError("size too large")

    def validate(self, state_dir):
        if self.file is not None and state_file(state_dir, self.file) is None:
            raise ControlError("no such file in the state folder: %s" % self.file)

    def response(self, state_dir):
        if self.file is not None:
            path = state_file(state_dir, self.file)
            body = FileBody(path) if path else BytesBody(b"")
        elif self.size is not None:
            body = PatternBody(self.size)
        else:
            body = BytesBody(self.data)
        return Response(self.status, self.content_type, body, self.headers)

    def describe(self):
        info = {"status": self.status, "content_type": self.content_type}
        if self.file is not None:
            info["file"] = self.file
        elif self.size is not None:
            info["size"] = self.size
        else:
            info["bytes"] = len(self.data)
        return info


def parse_fault(fields):
    kind = str(fields.get("kind", ""))
    if kind not in FAULT_KINDS:
        raise ControlError("kind must be one of " + ", ".join(FAULT_KINDS))
    fault = {"kind": kind, "times": _number(fields, "times", None, 1)}
    if kind == "500" and "body" in fields:
        fault["body"] = str(fields["body"])
    if kind == "chunked":
        fault["chunk"] = _number(fields, "chunk", 256, 1)
    if kind == "short":
        fault["sent"] = _number(fields, "sent", None, 0)
    if kind == "slow":
        fault["chunk"] = _number(fields, "chunk", 512, 1)
        fault["delay"] = _number(fields, "delay", 0.1, 0, float)
    if kind == "reset":
        fault["after"] = _number(fields, "after", None, 0)
    if kind == "silent":
        fault["stage"] = str(fields.get("stage", "accept"))
        if fault["stage"] not in SILENT_STAGES:
            raise ControlError("stage must be one of " + ", ".join(SILENT_STAGES))
        fault["after"] = _number(fields, "after", 0, 0)
        fault["hold"] = _number(fields, "hold", 600, 0, float)
    if kind == "trickle":
        fault["piece"] = _number(fields, "piece", 1, 1)
        fault["delay"] = _number(fields, "delay", 1.0, 0, float)
    if kind == "redirect":
        fault["status"] = _number(fields, "status", 302, 300)
        location = fields.get("location")
        if location is not None and (not isinstance(location, str) or any(c in location for c in "\r\n")):
            raise ControlError("location must be a text without line breaks")
        fault["location"] = location
    if kind == "flood":
        fault["count"] = _number(fields, "count", 200000, 0)
    return fault


def handle(state, method, path, query_args, payload, port):
    """Runs one control request; returns (status, JSON-able result)."""
    name = path[len(PREFIX):]
    if method == "GET":
        if name == "ping":
            return 200, {"ok": True, "port": port, "pid": os.getpid()}
        if name == "state":
            return 200, {"config": state.config(), "content": state.content_summary(), "faults": state.faults()}
        if name == "log":
            return 200, {"requests": state.log(query_args.get("path"))}
        if name == "faults":
            return 200, {"faults": state.faults()}
        return 404, {"error": "no such control resource"}
    if method != "POST":
        return 405, {"error": "use GET or POST"}
    if not isinstance(payload, dict):
        raise ControlError("the body must be a JSON object")
    if name == "config":
        return 200, {"config": state.update_config(payload)}
    if name == "reset":
        state.reset()
        return 200, {"ok": True}
    if name == "content":
        target = _endpoint_path(payload.get("path"))
        override = Override(payload)
        override.validate(state.state_dir)
        state.set_content(target, override)
        return 200, {"ok": True, "content": override.describe()}
    if name == "content/clear":
        state.clear_content(_endpoint_path(payload["path"]) if "path" in payload else None)
        return 200, {"ok": True}
    if name == "fault":
        target = _endpoint_path(payload.get("path"), allow_any=True)
        fault = parse_fault(payload)
        state.set_fault(target, fault)
        return 200, {"ok": True, "fault": fault}
    if name == "faults/clear":
        state.clear_faults(_endpoint_path(payload["path"], allow_any=True) if "path" in payload else None)
        return 200, {"ok": True}
    if name == "log/clear":
        state.clear_log()
        return 200, {"ok": True}
    return 404, {"error": "no such control resource"}
