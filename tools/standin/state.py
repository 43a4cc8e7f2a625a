"""Run-time state of the stand-in servers: content settings, overrides, faults and the request log.

Every handler thread goes through one lock; readers get copies so a request never sees a half-applied change.
"""

import copy
import os
import secrets
import threading
import time

LOG_LIMIT = 10000

DEFAULT_CONFIG = {
    # host[:port] written into generated addresses; empty means the Host header of the request
    "public_host": "",
    "stats_body": "OK",
    # one profile per hall name, served at /update/Config<name>.htm; values may use {host} and {name}
    "update": {
        "Kavrin": {
            "Kavrin": "ffffffffffffffffffffffffffff3001",
            "UpdAddr": "http://{host}/download/NewKavrin.exe",
        },
    },
    # profile for any hall name without an entry of its own
    "hall_default": {"UpdAddr": "http://{host}/download/{name}.exe"},
    "download_default_size": 65536,
    "notice": {
        "encoding": "gbk",
        "id": "kavrin-notice-1",
        "last_day": "2099-12-31",
        "title": "系统公告",
        "link": "http://{host}/notice/detail.htm",
        "text": "新服“龙腾四海”今日开启，登录即送豪华礼包，欢迎各位玩家前来体验！",
        "picture": "http://{host}/notice/pic.png",
        "times": "3",
    },
    "login": {
        "servers": [
            {"id": "3", "label": "S3服-电信》龙腾四海"},
            {"id": "2", "label": "S2服-网通》风云再起"},
            {"id": "1", "label": "S1服-双线》开天辟地"},
        ],
        # percent-encode the login text of app://loadgame (UTF-8 escapes)
        "encode_login": False,
    },
    "game": {
        "hall": "demo",
        "hall_site": "http://{host}/site/",
    },
    "qq": {
        # "page": the sign-in page moves on by script, so the browser sees the navigation; "302": HTTP redirect
        "redirect": "page",
        "client_id": "101000",
        "authorize_address": "http://{host}/oauth2.0/authorize",
        "callback_address": "http://{host}/isLogin/tq/inpage/qqback.aspx",
        "set_cookie": True,
        # the callback sets the cookie only for a code issued by the authorisation page
        "require_code": True,
        # empty: a fresh random value per sign-in
        "cookie_value": "",
        # text of a script alert raised by the callback page; empty: none
        "alert": "",
    },
}


def merge_config(target, changes):
    """Deep-merges changes into target; a null value removes the key."""
    for key, value in changes.items():
        if value is None:
            target.pop(key, None)
        elif isinstance(value, dict) and isinstance(target.get(key), dict):
            merge_config(target[key], value)
        else:
            target[key] = copy.deepcopy(value)


class StandinState:
    def __init__(self, state_dir=None, initial_config=None):
        self.state_dir = os.path.realpath(state_dir) if state_dir else None
        self._initial_config = initial_config or {}
        self._lock = threading.Lock()
        self._seq = 0
        self.reset()

    def reset(self):
        config = copy.deepcopy(DEFAULT_CONFIG)
        merge_config(config, self._initial_config)
        with self._lock:
            self._config = config
            self._content = {}
            self._faults = {}
            self._log = []
            self._codes = {}

    # content settings

    def config(self):
        with self._lock:
            return copy.deepcopy(self._config)

    def update_config(self, changes):
        with self._lock:
            merge_config(self._config, changes)
            return copy.deepcopy(self._config)

    # fixed responses per path

    def set_content(self, path, override):
        with self._lock:
            self._content[path] = override

    def clear_content(self, path=None):
        with self._lock:
            if path is None:
                self._content.clear()
            else:
                self._content.pop(path, None)

    def content_for(self, path):
        with self._lock:
            return self._content.get(path)

    def content_summary(self):
        with self._lock:
            return {path: override.describe() for path, override in self._content.items()}

    # faults

    def set_fault(self, path, fault):
        with self._lock:
            self._faults[path] = fault

    def clear_faults(self, path=None):
        with self._lock:
            if path is None:
                self._faults.clear()
            else:
                self._faults.pop(path, None)

    def faults(self):
        with self._lock:
            return copy.deepcopy(self._faults)

    def take_fault(self, path):
        """The fault for path (or the catch-all "*"), counting down a limited one."""
        with self._lock:
            key = path if path in self._faults else "*"
            fault = self._faults.get(key)
            if fault is None:
                return None
            times = fault.get("times")
            if times is not None:
                if times <= 1:
                    del self._faults[key]
                else:
                    fault["times"] = times - 1
            return copy.deepcopy(fault)

    # request log

    def record(self, entry):
        with self._lock:
            self._seq += 1
            entry["seq"] = self._seq
            self._log.append(entry)
            del self._log[:-LOG_LIMIT]
            return entry

    def log(self, path=None):
        with self._lock:
            return [copy.deepcopy(e) for e in self._log if path is None or e["path"] == path]

    def clear_log(self):
        with self._lock:
            self._log.clear()

    # QQ sign-in codes: one-time values handed from the authorisation page to the callback

    def issue_code(self, account):
        code = secrets.token_hex(12)
        with self._lock:
            self._codes[code] = (account, time.time())
        return code

    def redeem_code(self, code):
        with self._lock:
            entry = self._codes.pop(code, None)
        return entry[0] if entry else None
