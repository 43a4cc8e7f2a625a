"""The include-layer check: the real tree passes, an upward include, an unplaced folder or product
code reaching a class's test access fails."""
import os
import runpy
import tempfile
import types
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# The checker is a script with a dash in its name, so it is loaded by path rather than imported.
check_layers = types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "tools", "check-layers.py")))


def tree(files):
    root = tempfile.mkdtemp()
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    return root


class LayerCheckTest(unittest.TestCase):
    def test_the_source_tree_has_no_upward_include(self):
        self.assertEqual(check_layers.check(os.path.join(ROOT, "src")), [])

    def test_downward_and_own_folder_includes_pass(self):
        root = tree({"net/A.cpp": '#include "net/A.h"\n#include "store/B.h"\n#include "base/C.h"\n'
                                  '#include <windows.h>\n#include "resource.h"\n'})
        self.assertEqual(check_layers.check(root), [])

    def test_upward_and_sibling_includes_fail(self):
        cases = [("net/A.cpp", '#include "ui/Thing.h"\n'),
                 ("base/A.h", '  #  include "framework/Handles.h"\n'),
                 ("keys/A.cpp", '#include "sound/Mute.h"\n'),
                 ("framework/sub/A.cpp", '#include "app/QuillonApp.h"\n')]
        for path, text in cases:
            with self.subTest(path=path):
                faults = check_layers.check(tree({path: text}))
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("not below it", faults[0])

    def test_a_folder_outside_the_layer_list_fails(self):
        faults = check_layers.check(tree({"misc/A.cpp": "int x;\n"}))
        self.assertEqual(faults, ["src/misc: folder not placed in the layer list"])

    def test_a_test_access_header_is_only_for_its_own_source(self):
        root = tree({"webhost/Host.cpp": '#include "webhost/HostTestAccess.h"\n',
                     "webhost/HostTestAccess.h": '#include "webhost/Host.h"\n'})
        self.assertEqual(check_layers.check(root), [])
        cases = [("webhost/Other.cpp", '#include "webhost/HostTestAccess.h"\n'),
                 ("webhost/Host.h", '#include "webhost/HostTestAccess.h"\n'),
                 ("pages/Host.cpp", '#include "webhost/HostTestAccess.h"\n'),
                 ("app/Main.cpp", '#include "HostTestAccess.h"\n')]
        for path, text in cases:
            with self.subTest(path=path):
                faults = check_layers.check(tree({path: text}))
                self.assertEqual(len(faults), 1, faults)
                self.assertIn("only the tests and", faults[0])


if __name__ == "__main__":
    unittest.main()
