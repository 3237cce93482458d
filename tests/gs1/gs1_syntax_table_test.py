#!/usr/bin/env python3
"""The AI table generator on dictionary lines copied from the GS1 Barcode Syntax Dictionary: each
row as read off the line by hand, and a line of a form the generator does not know refused."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "gs1-syntax-table.py")

LINES = """# Release: 2099-01-01
01         *?  N14,csum,gcppos2                  ex=255,37 dlpkey=22,10,21|235                      # GTIN
3102-3103  *?  N6                                req=01,02 ex=310n                                  # NET WEIGHT (kg)
8003        ?  N1,zero N13,csum,gcppos1 [X..16]  dlpkey                                             # GRAI
8110        ?  X..70,couponcode
"""


def generate(text):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as dictionary:
        dictionary.write(text)
    try:
        return subprocess.run([sys.executable, SCRIPT, dictionary.name], capture_output=True, text=True)
    finally:
        os.unlink(dictionary.name)


class GeneratorTest(unittest.TestCase):
    def test_rows_are_the_entries(self):
        result = generate(LINES)
        self.assertEqual(result.returncode, 0, result.stderr)
        out = result.stdout
        self.assertIn('const std::string_view dictionaryRelease = "2099-01-01";', out)
        self.assertIn("std::array<AiDefinition, 4> definitions", out)
        pool = re.search(r'attributeText\[\] =\s*"([^"]*)";', out).group(1)
        titles = re.search(r'titleText\[\] =\s*"([^"]*)";', out).group(1)
        components = re.findall(r"^    (\{Cset::.*\}),$", out, re.MULTILINE)

        def pooled(text, offset, length):
            return text[int(offset):int(offset) + int(length)]

        rows = {}
        for row in re.finditer(r'^    \{"(\d+)", "(\d+)", (true|false), (true|false), (true|false), \{(\d+), (\d+)\}, '
                               r'\{(\d+), (\d+)\}, \{(\d+), (\d+)\}, \{(\d+), (\d+)\}\},$', out, re.MULTILINE):
            first, last, predefined, attribute, key, offset, count = row.groups()[:7]
            numbers = row.groups()[7:]
            rows[first] = (last, predefined, attribute, key, components[int(offset):int(offset) + int(count)],
                           pooled(pool, *numbers[0:2]), pooled(pool, *numbers[2:4]), pooled(pool, *numbers[4:6]))
        title_rows = re.findall(r"^    \{(\d+), (\d+)\},$", out, re.MULTILINE)
        self.assertEqual([pooled(titles, *row) for row in title_rows], ["GTIN", "NET WEIGHT (kg)", "GRAI", ""])

        self.assertEqual(rows["01"], ("01", "true", "true", "true",
                                      ["{Cset::Numeric, 14, 14, false, {Linter::csum, Linter::gcppos2}}"],
                                      "", "255,37", "22,10,21|235"))
        self.assertEqual(rows["3102"], ("3103", "true", "true", "false", ["{Cset::Numeric, 6, 6, false, {}}"],
                                        "01,02", "310n", ""))
        self.assertEqual(rows["8003"], ("8003", "false", "true", "true",
                                        ["{Cset::Numeric, 1, 1, false, {Linter::zero}}",
                                         "{Cset::Numeric, 13, 13, false, {Linter::csum, Linter::gcppos1}}",
                                         "{Cset::Cset82, 1, 16, true, {}}"], "", "", ""))
        self.assertEqual(rows["8110"], ("8110", "false", "true", "false",
                                        ["{Cset::Cset82, 1, 70, false, {Linter::couponcode}}"], "", "", ""))

    def test_unknown_attribute_is_refused(self):
        result = generate("01 *? N14,csum colour=blue # GTIN\n")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("unknown attribute colour=blue", result.stderr)

    def test_check_without_the_dictionary_is_skipped(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([sys.executable, SCRIPT, os.path.join(folder, "absent.txt"), "--check",
                                     os.path.join(folder, "AiTable.cpp")], capture_output=True, text=True)
        self.assertEqual(result.returncode, 77, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
