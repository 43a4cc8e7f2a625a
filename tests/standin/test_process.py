"""Start-up and end of the server process: port file, loopback only, initial settings, stop by PID."""

import os
import tempfile
import unittest

import standin_fixture  # noqa: F401  (puts the tools on the path)

from client import StandinProcess


def listening_addresses(port):
    """Local addresses of listening TCP sockets on port, from the kernel's table (hex, as listed there)."""
    found = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        if not os.path.exists(table):
            continue
        with open(table) as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                address, port_hex = fields[1].rsplit(":", 1)
                if int(port_hex, 16) == port and fields[3] == "0A":  # 0A: LISTEN
                    found.append(address)
    return found


class ProcessTests(unittest.TestCase):
    def test_port_file_loopback_and_stop(self):
        with tempfile.TemporaryDirectory() as folder:
            server = StandinProcess(state_dir=folder, config={"stats_body": "counted"}).start()
            try:
                port_file = os.path.join(folder, ".port")
                with open(port_file) as f:
                    self.assertEqual(int(f.read()), server.port)
                self.assertEqual(listening_addresses(server.port), ["0100007F"])  # 127.0.0.1
                self.assertEqual(server.ping()["pid"], server.process.pid)
                self.assertEqual(server.state()["config"]["stats_body"], "counted")
                process = server.process
            finally:
                server.stop()
            self.assertIsNotNone(process.poll())
            self.assertFalse(os.path.exists(port_file))
            self.assertEqual(listening_addresses(server.port), [])

    def test_own_state_folder_is_removed(self):
        with StandinProcess() as server:
            folder = server.state_dir
            self.assertTrue(os.path.isdir(folder))
        self.assertFalse(os.path.exists(folder))


if __name__ == "__main__":
    unittest.main()
