"""Starting, steering and reading the stand-in operator servers from tests and scripts.

    with StandinProcess() as srv:
        srv.config({"update": {"Kavrin": {"Kavrin": version_key("Kavrin.exe")}}})
        srv.set_fault("/notice/kavrin.txt", "short", sent=10)
        ... run the launcher against srv.host ...
        pings = srv.wait_for("/active.htm")
"""

import base64
import hashlib
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

SERVER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "server.py")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from bodies import pattern_bytes  # noqa: E402


class StandinError(Exception):
    pass


def generated_body(size):
    """The bytes the server sends for a generated body of that size."""
    return pattern_bytes(0, size)


def version_key(exe_path, version="3.0.0.1"):
    """The launcher's version key of an executable: MD5 hex digits cut to make room for the version digits."""
    digits = version.replace(".", "")
    with open(exe_path, "rb") as f:
        digest = hashlib.md5(f.read()).hexdigest()
    return digest[:32 - len(digits)] + digits


class StandinControl:
    """Talks to a running server through its control interface."""

    def __init__(self, port):
        self.port = int(port)

    @property
    def host(self):
        return "127.0.0.1:%d" % self.port

    def url(self, path):
        return "http://%s%s" % (self.host, path)

    def _call(self, method, name, payload=None, query=""):
        data = None if payload is None else json.dumps(payload).encode("utf-8")
        request = urllib.request.Request(self.url("/__standin/" + name + query), data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return json.loads(reply.read().decode("utf-8"))
        except urllib.error.HTTPError as e:
            raise StandinError("%s %s: %s" % (method, name, e.read().decode("utf-8", "replace")))

    def ping(self):
        return self._call("GET", "ping")

    def state(self):
        return self._call("GET", "state")

    def config(self, changes):
        """Deep-merges changes into the content settings (null removes a key); returns the whole settings."""
        return self._call("POST", "config", changes)["config"]

    def reset(self):
        self._call("POST", "reset", {})

    def set_content(self, path, **fields):
        """Fixed answer for path: one of text= (with encoding=), base64=, file= (state folder), size=;
        optional status=, content_type=, headers={}."""
        return self._call("POST", "content", dict(fields, path=path))

    def set_content_bytes(self, path, data, **fields):
        return self.set_content(path, base64=base64.b64encode(data).decode("ascii"), **fields)

    def clear_content(self, path=None):
        self._call("POST", "content/clear", {} if path is None else {"path": path})

    def set_fault(self, path, kind, **params):
        """kind: 404, 500, chunked, short, slow, reset, silent, trickle, redirect, flood; params as in
        README.md; times=n limits it."""
        return self._call("POST", "fault", dict(params, path=path, kind=str(kind)))["fault"]

    def clear_faults(self, path=None):
        self._call("POST", "faults/clear", {} if path is None else {"path": path})

    def log(self, path=None):
        query = "" if path is None else "?" + urllib.parse.urlencode({"path": path})
        return self._call("GET", "log", query=query)["requests"]

    def clear_log(self):
        self._call("POST", "log/clear", {})

    def wait_for(self, path, count=1, timeout=10.0):
        """Waits until at least count requests for path are logged; returns them."""
        deadline = time.monotonic() + timeout
        while True:
            entries = self.log(path)
            if len(entries) >= count:
                return entries
            if time.monotonic() > deadline:
                raise StandinError("%d of %d requests for %s after %.1f s" % (len(entries), count, path, timeout))
            time.sleep(0.05)


class StandinProcess(StandinControl):
    """The server as a child process; the state folder is a fresh temporary one unless given."""

    def __init__(self, state_dir=None, port=0, config=None, python=None, verbose=False):
        self._own_dir = state_dir is None
        self.state_dir = tempfile.mkdtemp(prefix="standin-") if state_dir is None else state_dir
        self._requested_port = port
        self._config = config
        self._python = python or sys.executable
        self._verbose = verbose
        self.process = None
        self.port = None

    def start(self, timeout=10.0):
        port_file = os.path.join(self.state_dir, ".port")
        if os.path.exists(port_file):
            os.remove(port_file)
        command = [self._python, SERVER_SCRIPT, "--port", str(self._requested_port), "--port-file", port_file,
                   "--state-dir", self.state_dir]
        if self._config is not None:
            config_file = os.path.join(self.state_dir, ".config.json")
            with open(config_file, "w", encoding="utf-8") as f:
                json.dump(self._config, f)
            command += ["--config", config_file]
        if self._verbose:
            command.append("--verbose")
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        while True:
            if self.process.poll() is not None:
                raise StandinError("server ended with code %d before listening" % self.process.returncode)
            try:
                with open(port_file) as f:
                    self.port = int(f.read().strip())
                return self
            except (OSError, ValueError):
                pass
            if time.monotonic() > deadline:
                self.stop()
                raise StandinError("server did not listen within %.1f s" % timeout)
            time.sleep(0.02)

    def stop(self, timeout=5.0):
        if self.process is not None and self.process.poll() is None:
            os.kill(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                os.kill(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.process = None
        if self._own_dir:
            shutil.rmtree(self.state_dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
