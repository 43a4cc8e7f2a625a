#!/usr/bin/env python3
"""Fails unless a stripped executable carries no debug sections and its .gnu_debuglink names the
debug file beside it with that file's CRC-32.

    check-release.py OBJDUMP OBJCOPY EXE DEBUGFILE
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib


def sections(objdump, path):
    out = subprocess.run([objdump, "-h", path], check=True, capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 2 and parts[0].isdigit():
            names.append(parts[1])
    return names


def main():
    objdump, objcopy, exe, debug = sys.argv[1:5]
    faults = []
    names = sections(objdump, exe)
    debug_sections = [n for n in names if n.startswith(".debug") or n.startswith(".zdebug")]
    if debug_sections:
        faults.append("%s still has %s" % (exe, " ".join(debug_sections)))
    if ".debug_info" not in sections(objdump, debug):
        faults.append("%s holds no debug information" % debug)
    with tempfile.TemporaryDirectory() as tmp:
        link = os.path.join(tmp, "link")
        subprocess.run([objcopy, "--dump-section", ".gnu_debuglink=" + link, exe, os.path.join(tmp, "copy")],
                       capture_output=True)
        data = b""
        if os.path.exists(link):
            with open(link, "rb") as f:
                data = f.read()
    if b"\0" not in data or len(data) < 8:
        faults.append("%s has no debug link" % exe)
        data = b"\0" + bytes(4)
    name = data[:data.index(b"\0")].decode()
    (crc,) = struct.unpack("<I", data[-4:])
    with open(debug, "rb") as f:
        actual = zlib.crc32(f.read())
    if name != os.path.basename(debug):
        faults.append("debug link names %s, not %s" % (name, os.path.basename(debug)))
    if crc != actual:
        faults.append("debug link CRC %08x, file %08x" % (crc, actual))
    for fault in faults:
        print("check-release: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
