#!/usr/bin/env python3
"""Stand-in for the game operator's servers and pages, for tests and local runs. Loopback only.

    server.py [--port N] [--port-file FILE] [--state-dir DIR] [--config JSON_FILE] [--verbose]

Endpoints and the control interface: README.md next to this file.
"""

import argparse
import json
import os
import signal
import sys
from http.server import ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from handler import StandinHandler  # noqa: E402
from state import StandinState  # noqa: E402

LISTEN_ADDRESS = "127.0.0.1"


class StandinServer(ThreadingHTTPServer):
    daemon_threads = True
    block_on_close = False

    def __init__(self, port, state, verbose=False):
        self.state = state
        self.verbose = verbose
        super().__init__((LISTEN_ADDRESS, port), StandinHandler)


def write_port_file(path, port):
    # Written whole under a temporary name, so a reader never sees a partial number.
    temporary = "%s.%d.tmp" % (path, os.getpid())
    with open(temporary, "w") as f:
        f.write("%d\n" % port)
    os.replace(temporary, path)


def parse_args(argv):
    parser = argparse.ArgumentParser(description="Stand-in operator servers (127.0.0.1 only).")
    parser.add_argument("--port", type=int, default=0, help="port to listen on; 0 picks a free one")
    parser.add_argument("--port-file", help="file that receives the port once the server listens")
    parser.add_argument("--state-dir", help="folder whose files are served under /download/")
    parser.add_argument("--config", help="JSON file merged into the default content settings")
    parser.add_argument("--verbose", action="store_true", help="print one line per request on stderr")
    args = parser.parse_args(argv)
    if not 0 <= args.port <= 65535:
        parser.error("--port must be between 0 and 65535")
    if args.state_dir and not os.path.isdir(args.state_dir):
        parser.error("--state-dir is not a folder: %s" % args.state_dir)
    return args


def main(argv=None):
    args = parse_args(argv)
    initial = None
    if args.config:
        with open(args.config, encoding="utf-8") as f:
            initial = json.load(f)
    server = StandinServer(args.port, StandinState(args.state_dir, initial), args.verbose)
    port = server.server_address[1]

    def stop(signum, frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    if args.port_file:
        write_port_file(args.port_file, port)
    else:
        print("listening on http://%s:%d/" % (LISTEN_ADDRESS, port), flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
        if args.port_file:
            try:
                os.remove(args.port_file)
            except OSError:
                pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
