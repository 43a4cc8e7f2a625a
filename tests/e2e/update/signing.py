"""Throwaway signing keys made for one test run, and programs signed with them (osslsigncode)."""

import hashlib
import os
import shutil
import struct
import subprocess
import tempfile


class Signer:
    """A self-signed code-signing key; pin is the SHA-256 of its public key (SubjectPublicKeyInfo).
    expired: its certificate was valid for a year from 2020-01-01 (made as of then, faketime)."""

    def __init__(self, folder, name, expired=False):
        self.key = os.path.join(folder, name + ".key")
        self.cert = os.path.join(folder, name + ".crt")
        command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key, "-out",
                   self.cert, "-subj", "/CN=Morvane test publisher " + name, "-days", "366" if expired else "2",
                   "-sha256"]
        env = dict(os.environ)
        if expired:
            command = ["faketime", "-f", "@2020-01-01 00:00:00"] + command
            env["TZ"] = "UTC"
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        pub = subprocess.run(["openssl", "x509", "-in", self.cert, "-pubkey", "-noout"], check=True,
                             capture_output=True).stdout
        der = subprocess.run(["openssl", "pkey", "-pubin", "-outform", "der"], input=pub, check=True,
                             capture_output=True).stdout
        self.pin = hashlib.sha256(der).hexdigest()

    def sign(self, source, target, description="Kavrin", version=None, names=None, nested=()):
        """A signed copy without debug information (downloads stay small); another description
        gives other bytes under the same key. version ("3.0.0.2") and names ({"InternalName":
        "Abc"}) rewrite the version resource before signing (see versioned). Each of nested
        (Signers) adds a signature nested in this one, as a release that rotates its key carries."""
        for path in (target, target + ".stripped"):
            if os.path.exists(path):
                os.remove(path)
        stripped = strip(source, target + ".stripped")
        if version or names:
            versioned(stripped, version, names or {})
        subprocess.run(["osslsigncode", "sign", "-certs", self.cert, "-key", self.key, "-h", "sha256", "-n",
                        description, "-in", stripped, "-out", target], check=True, stdout=subprocess.DEVNULL)
        os.remove(stripped)
        for signer in nested:
            signer.nest(target)
        return target

    def nest(self, path, timestamp=None):
        """Adds a signature by this key nested in the one path already carries; timestamp: the
        address of an RFC 3161 server that stamps it."""
        stamp = ["-ts", timestamp] if timestamp else []
        subprocess.run(["osslsigncode", "sign", "-nest", "-certs", self.cert, "-key", self.key, "-h", "sha256", "-n",
                        "Kavrin"] + stamp + ["-in", path, "-out", path + ".nested"], check=True,
                       stdout=subprocess.DEVNULL)
        os.replace(path + ".nested", path)


def strip(source, target):
    subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug", "-o", target, source], check=True)
    return target


def _utf16z(text):
    return (text + "\0").encode("utf-16-le")


def versioned(path, version, names):
    """Rewrites the version resource of an unsigned program in place: the fixed file version, and
    string values, each no longer than the one it replaces (the rest of its room is zeros, which
    end a version string)."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    # The resource, not a copy of its key among the program's own texts: the fixed information
    # follows its key.
    root_key = _utf16z("VS_VERSION_INFO")
    root = data.find(root_key)
    while root > 0 and data[(root + len(root_key) + 3) & ~3:][:4] != struct.pack("<I", 0xFEEF04BD):
        root = data.find(root_key, root + 1)
    assert root > 0, "no version resource in " + path
    end = root - 6 + struct.unpack_from("<H", data, root - 6)[0]
    if version:
        fixed = (root + len(root_key) + 3) & ~3
        parts = [int(p) for p in version.split(".")]
        struct.pack_into("<II", data, fixed + 8, parts[0] << 16 | parts[1], parts[2] << 16 | parts[3])
    for key, value in names.items():
        at = data.find(_utf16z(key), root, end)
        assert at > 0, key
        block = at - 6
        length, value_chars = struct.unpack_from("<HH", data, block)
        start = (at + len(_utf16z(key)) + 3) & ~3
        new = _utf16z(value)
        assert len(new) <= value_chars * 2, "%s: %r does not fit" % (key, value)
        data[start:start + value_chars * 2] = new + bytes(value_chars * 2 - len(new))
    with open(path, "wb") as f:
        f.write(data)


def tampered(signed, target):
    """A signed file with one byte of its code changed after signing."""
    shutil.copyfile(signed, target)
    with open(target, "r+b") as f:
        f.seek(0x1000)
        byte = f.read(1)
        f.seek(0x1000)
        f.write(bytes([byte[0] ^ 0x01]))
    return target


def padded(signed, target, extra=8):
    """A signed file whose certificate table carries extra zero bytes after its signature, counted in
    the entry's and the directory's lengths: the signature stays valid, the file's MD5 changes."""
    with open(signed, "rb") as f:
        data = bytearray(f.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    optional = pe + 24
    count_at = 108 if struct.unpack_from("<H", data, optional)[0] == 0x20B else 92
    entry = optional + count_at + 4 + 4 * 8
    offset, size = struct.unpack_from("<II", data, entry)
    assert offset + size == len(data)
    struct.pack_into("<I", data, entry + 4, size + extra)
    length = struct.unpack_from("<I", data, offset)[0]
    struct.pack_into("<I", data, offset, length + extra)
    data += bytes(extra)
    with open(target, "wb") as f:
        f.write(data)
    return target


class Keys:
    """Two publishers, A (pinned) and B (another one), in a temporary folder."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kavrin-keys-")
        self.a = Signer(self.folder, "A")
        self.b = Signer(self.folder, "B")

    def path(self, name):
        return os.path.join(self.folder, name)

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)
