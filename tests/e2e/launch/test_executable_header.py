"""Kavrin.exe states Windows 6.0 as the oldest version it runs on, in its PE header and in its
manifest: it imports functions that arrived in 6.0, so an older loader must refuse it plainly."""

import struct
import unittest

from e2elib import KAVRIN_EXE

# supportedOS identifier of Windows Vista (6.0) in an application manifest.
VISTA_ID = b"{e2011457-1546-43c5-a5fe-008deee3d3f0}"


class ExecutableHeader(unittest.TestCase):
    def setUp(self):
        with open(KAVRIN_EXE, "rb") as f:
            self.image = f.read()

    def test_header_names_6_0_as_the_oldest_windows(self):
        (pe_offset,) = struct.unpack_from("<I", self.image, 0x3C)
        self.assertEqual(self.image[pe_offset : pe_offset + 4], b"PE\0\0")
        optional = pe_offset + 4 + 20
        os_major, os_minor, _, _, sub_major, sub_minor = struct.unpack_from("<6H", self.image, optional + 40)
        self.assertEqual((os_major, os_minor), (6, 0))
        self.assertEqual((sub_major, sub_minor), (6, 0))

    def test_manifest_names_6_0_as_the_oldest_supported_windows(self):
        self.assertIn(b"urn:schemas-microsoft-com:compatibility.v1", self.image)
        self.assertIn(VISTA_ID, self.image)


if __name__ == "__main__":
    unittest.main()
