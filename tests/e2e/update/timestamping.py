"""A time-stamping authority on 127.0.0.1 for one test run: it answers RFC 3161 requests with
`openssl ts -reply` as of the time its address names (faketime), with certificates made for the
run."""

import http.server
import os
import subprocess
import tempfile
import threading
import urllib.parse

# Every certificate of these tests is made as of a time of its own.
MADE_AT = "2019-01-01 00:00:00"

_CONFIG = """[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = %(serial)s
crypto_device = builtin
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.1
digests = sha256
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def made_at(when, command):
    """command run as of when ("2020-01-01 00:00:00", UTC)."""
    return ["faketime", "-f", "@" + when] + command


class Authority:
    """A self-signed time-stamping certificate, valid for ten years from made (MADE_AT unless
    given); der is its DER copy, for a machine's trusted roots."""

    def __init__(self, folder, name, made=MADE_AT):
        self.name = name
        self.key = os.path.join(folder, name + "-tsa.key")
        self.cert = os.path.join(folder, name + "-tsa.crt")
        self.der = os.path.join(folder, name + "-tsa.der")
        subprocess.run(made_at(made, [
            "openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key, "-out", self.cert,
            "-subj", "/CN=Morvane test time-stamping " + name, "-days", "3650", "-sha256",
            "-addext", "extendedKeyUsage=critical,timeStamping"]),
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=_utc())
        subprocess.run(["openssl", "x509", "-in", self.cert, "-outform", "der", "-out", self.der], check=True)


def _utc():
    env = dict(os.environ)
    env["TZ"] = "UTC"
    return env


class TimestampServer:
    """url(authority, when) is the address at which authority stamps as of when."""

    def __init__(self, folder, authorities):
        self.folder = folder
        self.authorities = {a.name: a for a in authorities}
        self.config = os.path.join(folder, "tsa.cnf")
        with open(os.path.join(folder, "tsa.serial"), "w") as f:
            f.write("01\n")
        with open(self.config, "w") as f:
            f.write(_CONFIG % {"serial": os.path.join(folder, "tsa.serial")})
        self.lock = threading.Lock()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                _, name, digest, when = urllib.parse.unquote(self.path).split("/", 3)
                body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                reply = owner.reply(owner.authorities[name], digest, when, body)
                self.send_response(200 if reply else 500)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(reply)))
                self.end_headers()
                self.wfile.write(reply)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)

    def start(self):
        self.thread.start()
        return self

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()

    def url(self, authority, when, digest="sha256"):
        """digest: what the authority signs its token with."""
        return "http://127.0.0.1:%d/%s/%s/%s" % (self.httpd.server_address[1], authority.name, digest,
                                                 urllib.parse.quote(when))

    def reply(self, authority, digest, when, query):
        with self.lock, tempfile.TemporaryDirectory(dir=self.folder) as work:
            request = os.path.join(work, "request.tsq")
            response = os.path.join(work, "reply.tsr")
            with open(request, "wb") as f:
                f.write(query)
            done = subprocess.run(made_at(when, [
                "openssl", "ts", "-reply", "-config", self.config, "-queryfile", request, "-inkey", authority.key,
                "-signer", authority.cert, "-" + digest, "-out", response]),
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=_utc())
            if done.returncode != 0:
                return b""
            with open(response, "rb") as f:
                return f.read()
