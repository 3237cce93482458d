#!/usr/bin/env python3
"""The layer check on small source trees: it passes a one-way tree and names each kind of fault."""

import importlib.util
import os
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers.py")
spec_of_script = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(spec_of_script)
spec_of_script.loader.exec_module(check_layers)

# A tree that follows the layers: each folder includes only folders below it and its own files.
ONE_WAY = {
    "core/Bytes.h": "#include <vector>\n",
    "params/Param.h": '#include "core/Bytes.h"\n',
    "compaction/Compactor.cpp": '#include "compaction/Compactor.h"\n#include "core/Bytes.h"\n',
    "compaction/Compactor.h": "",
    "symbol/Image.h": '#include "core/Bytes.h"\n',
    "encoder/Encoder.cpp": '#include "compaction/Compactor.h"\n#include "symbol/Image.h"\n#include "params/Param.h"\n',
    "plugin/Boundary.cpp": '#include "corvane_pmp.h"\n#include "encoder/Encoder.h"\n#include "Local.h"\n',
}

# pmphost's tree by its own table: each folder includes lower folders, the public header and the
# ground of src/.
ONE_WAY_HOST = {
    "base/HostError.h": "#include <string>\n",
    "system/Platform.cpp": '#include "system/Platform.h"\n#include "base/HostError.h"\n',
    "image/MonoBitmap.h": '#include "corvane_pmp.h"\n#include "base/HostError.h"\n',
    "readback/SymbolReader.cpp": '#include "image/MonoBitmap.h"\n#include "iso16022/PlacementRule.h"\n',
    "request/EncodeJob.cpp": '#include "readback/SymbolReader.h"\n#include "system/Platform.h"\n',
    "cli/main.cpp": '#include "request/EncodeJob.h"\n#include "corvane_pmp.hpp"\n',
}


def problems_of(files, tree="src"):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as source:
                source.write(text)
        return check_layers.problems(root, tree)


class CheckLayersTest(unittest.TestCase):
    def test_one_way_tree_passes(self):
        self.assertEqual(problems_of(ONE_WAY), [])

    def test_each_fault_is_named(self):
        cases = [
            ("upward edge", {"core/Bytes.h": '#include "params/Param.h"\n'}, "core points up"),
            ("edge between peers", {"symbol/Image.h": '#include "compaction/Compactor.h"\n'}, "symbol points sideways"),
            ("upward edge with spaces", {"params/Param.h": '  #  include "plugin/Boundary.h"\n'}, "params points up"),
            ("cycle", {"core/Bytes.h": '#include "encoder/Encoder.h"\n'}, "core -> encoder -> compaction"),
            ("folder in no layer", {"extra/Thing.h": '#include "core/Bytes.h"\n'}, "folder extra is in no layer"),
            ("host header below the boundary", {"symbol/Image.h": "#include <corvane_pmp.h>\n"},
             "symbol/Image.h includes the host header corvane_pmp.h"),
            ("C++ host header below the boundary", {"encoder/Encoder.cpp": '#include "corvane_pmp.hpp"\n'},
             "encoder/Encoder.cpp includes the host header corvane_pmp.hpp"),
        ]
        for label, change, expected in cases:
            with self.subTest(label):
                found = problems_of({**ONE_WAY, **change})
                self.assertTrue(any(expected in problem for problem in found), found)

    def test_one_way_host_tree_passes(self):
        self.assertEqual(problems_of(ONE_WAY_HOST, "host"), [])

    def test_each_fault_of_the_host_tree_is_named(self):
        cases = [
            ("back-include", {"base/HostError.h": '#include "cli/Commands.h"\n'}, "base points up"),
            ("edge between peers", {"image/MonoBitmap.h": '#include "system/Platform.h"\n'},
             "image points sideways"),
            ("plug-in internals", {"request/EncodeJob.cpp": '#include "core/SymbolSizeChoice.h"\n'},
             "request reaches into src/ beyond the ground"),
            ("file outside the folders", {"Loose.cpp": '#include "base/HostError.h"\n'}, "Loose.cpp lies in no folder"),
            ("folder in no layer", {"extra/Thing.h": '#include "base/HostError.h"\n'}, "folder extra is in no layer"),
        ]
        for label, change, expected in cases:
            with self.subTest(label):
                found = problems_of({**ONE_WAY_HOST, **change}, "host")
                self.assertTrue(any(expected in problem for problem in found), found)

    def test_cycle_is_found_whatever_the_layers(self):
        self.assertEqual(check_layers.find_cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}), ["a", "b", "c", "a"])
        self.assertIsNone(check_layers.find_cycle({"a": {"b", "c"}, "b": {"c"}, "c": set()}))


if __name__ == "__main__":
    sys.exit(unittest.main())
