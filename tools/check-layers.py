#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

Folders of src/ are layers, listed here from the bottom. A file may include headers of its own
folder and of folders on lower lines; folders on one line are siblings and may not include each
other. Tests may include anything. A folder missing from the list is an error, so a new folder
must be placed before it is used.

A header named <Name>TestAccess.h opens a class to the tests; of the sources only <Name>.cpp of its
own folder may include it, so that product code never reaches what it opens.
"""
import os
import re
import sys

LAYERS = [
    ["base"],
    ["framework"],
    ["store"],
    ["net"],
    ["ui"],
    ["protocol"],
    ["setup"],
    ["keys", "sound", "cache"],
    ["update"],
    ["webhost"],
    ["pages"],
    ["login", "gamewnd", "mainwnd"],
    ["app"],
]
LEVEL = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TEST_ACCESS = "TestAccess.h"


def check(src_root):
    faults = []
    for folder in sorted(os.listdir(src_root)):
        path = os.path.join(src_root, folder)
        if not os.path.isdir(path):
            continue
        if folder not in LEVEL:
            faults.append("src/%s: folder not placed in the layer list" % folder)
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc", ".rc")):
                    continue
                file_path = os.path.join(dirpath, name)
                with open(file_path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        rel = os.path.relpath(file_path, os.path.dirname(src_root))
                        header = m.group(1)
                        if header.endswith(TEST_ACCESS):
                            owner = os.path.join(os.path.dirname(header) or folder,
                                                 os.path.basename(header)[:-len(TEST_ACCESS)] + ".cpp")
                            if os.path.relpath(file_path, src_root) != owner:
                                faults.append("%s:%d: includes %s, which only the tests and %s may"
                                              % (rel, number, header, owner))
                            continue
                        if "/" not in header:
                            continue
                        target = m.group(1).split("/")[0]
                        if target not in LEVEL:
                            continue  # a resource header or a system path
                        if target != folder and LEVEL[target] >= LEVEL[folder]:
                            faults.append("%s:%d: %s includes %s, which is not below it"
                                          % (rel, number, folder, m.group(1)))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print("include layering: %d fault(s)" % len(faults))
        return 1
    print("include layering: no include runs upward")
    return 0


if __name__ == "__main__":
    sys.exit(main())
