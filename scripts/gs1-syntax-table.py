#!/usr/bin/env python3
"""Transcribes the GS1 Barcode Syntax Dictionary into the C++ AI table of src/gs1.

Every entry of the dictionary (an AI or a range of AIs) becomes one row: its AIs, whether their data has a
predefined length (no FNC1 follows it), whether GS1 Digital Link accepts it as a data attribute,
its components (character set, length range, optional or not, linters), its mandatory
associations (req), invalid pairings (ex) and its Digital Link primary-key qualifiers (dlpkey).
The dictionary's release line and the file's SHA-256 are noted in the output.

Usage: gs1-syntax-table.py DICTIONARY            writes the table to standard output
       gs1-syntax-table.py DICTIONARY --check FILE   fails unless FILE is exactly that output
                                                     (exit 77, skipped, without the dictionary)
"""

import hashlib
import os
import re
import sys

FLAG_CHARACTERS = set("*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~")
COMPONENT = re.compile(r"^(\[)?([NXYZ])(\d+|\.\.\d+)(\])?((?:,[a-z0-9]+)*)$")
MAX_LINTERS = 3
SKIPPED = 77
CSETS = {"N": "Numeric", "X": "Cset82", "Y": "Cset39", "Z": "Cset64"}


def fail(message):
    sys.exit("gs1-syntax-table: " + message)


def parse_component(token):
    match = COMPONENT.match(token)
    if not match:
        return None
    opening, cset, length, closing, linters = match.groups()
    if bool(opening) != bool(closing):
        fail("unbalanced brackets in component " + token)
    if length.startswith(".."):
        minimum, maximum = 1, int(length[2:])
    else:
        minimum = maximum = int(length)
    names = [name for name in linters.split(",") if name]
    if len(names) > MAX_LINTERS:
        fail("more than %d linters in component %s" % (MAX_LINTERS, token))
    return {"cset": CSETS[cset], "min": minimum, "max": maximum, "optional": bool(opening), "linters": names}


def ai_range(ais):
    first, _, last = ais.partition("-")
    last = last or first
    if len(first) != len(last) or not (2 <= len(first) <= 4) or not (first + last).isdigit() or first > last:
        fail("bad AI or range " + ais)
    return first, last


def parse_entry(line):
    body, _, title = line.partition("#")
    tokens = body.split()
    first, last = ai_range(tokens[0])
    rest = tokens[1:]
    flags = ""
    if rest and all(character in FLAG_CHARACTERS for character in rest[0]):
        flags = rest.pop(0)
    components = []
    attributes = {"req": [], "ex": [], "dlpkey": None}
    for token in rest:
        component = parse_component(token)
        if component is not None:
            if attributes["req"] or attributes["ex"] or attributes["dlpkey"] is not None:
                fail("component after attributes: " + line)
            components.append(component)
            continue
        key, equals, value = token.partition("=")
        if key in ("req", "ex"):
            attributes[key].append(value)
        elif key == "dlpkey":
            attributes["dlpkey"] = value if equals else ""
        else:
            fail("unknown attribute " + token)
    if not components:
        fail("no component: " + line)
    return {
        "first": first,
        "last": last,
        "predefined": "*" in flags,
        "attribute": "?" in flags,
        "components": components,
        "req": ";".join(attributes["req"]),
        "ex": ";".join(attributes["ex"]),
        "dlpkey": attributes["dlpkey"],
        "title": title.strip(),
    }


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_component(component):
    linters = ", ".join("Linter::" + name for name in component["linters"])
    return "{Cset::%s, %d, %d, %s, {%s}}" % (
        component["cset"],
        component["min"],
        component["max"],
        "true" if component["optional"] else "false",
        linters,
    )


class Pool:
    """Strings laid end to end in one array, each written once: rows refer to them by offset and
    length, so the table holds no pointers (and the plug-in no relocations for it)."""

    def __init__(self):
        self.text = ""
        self.offsets = {}

    def add(self, string):
        if string not in self.offsets:
            self.offsets[string] = len(self.text)
            self.text += string
        if len(self.text) > 0xFFFF or len(string) > 0xFF:
            fail("string pool too large for its offsets")
        return "{%d, %d}" % (self.offsets[string], len(string))

    def lines(self, name):
        chunks = [self.text[k:k + 96] for k in range(0, len(self.text), 96)] or [""]
        return ["constexpr char %s[] =" % name] + ["    " + c_string(chunk) for chunk in chunks[:-1]] + [
            "    " + c_string(chunks[-1]) + ";"]


def generate(path):
    if not os.path.isfile(path):
        fail("no dictionary at %s (it lies in shared/gs1/ beside the source tree)" % path)
    with open(path, "rb") as source:
        raw = source.read()
    text = raw.decode("utf-8")
    release = re.search(r"^#\s*Release:\s*(.*?)\s*$", text, re.MULTILINE)
    release = release.group(1) if release else ""
    entries = [parse_entry(line) for line in text.splitlines() if line.strip() and not line.startswith("#")]
    entries.sort(key=lambda entry: entry["first"])
    for before, after in zip(entries, entries[1:]):
        if after["first"] <= before["last"] or after["first"].startswith(before["first"]):
            fail("AIs %s and %s overlap" % (before["first"], after["first"]))
    attributes = Pool()
    titles = Pool()
    # Each sequence of components once; entries refer to theirs by offset and count.
    component_rows = []
    sequences = {}
    rows = []
    title_rows = []
    for entry in entries:
        sequence = tuple(c_component(component) for component in entry["components"])
        if sequence not in sequences:
            sequences[sequence] = len(component_rows)
            component_rows += ["    %s," % component for component in sequence]
        rows.append(
            "    {%s, %s, %s, %s, %s, {%d, %d}, %s, %s, %s},"
            % (
                c_string(entry["first"]),
                c_string(entry["last"]),
                "true" if entry["predefined"] else "false",
                "true" if entry["attribute"] else "false",
                "true" if entry["dlpkey"] is not None else "false",
                sequences[sequence],
                len(sequence),
                attributes.add(entry["req"]),
                attributes.add(entry["ex"]),
                attributes.add(entry["dlpkey"] or ""),
            )
        )
        title_rows.append("    " + titles.add(entry["title"]) + ",")
    out = [
        "// Generated by scripts/gs1-syntax-table.py from the GS1 Barcode Syntax Dictionary; do not edit.",
        "// Dictionary release: %s; SHA-256 %s." % (release or "none", hashlib.sha256(raw).hexdigest()),
        '#include "gs1/AiTable.h"',
        "",
        "namespace dmx::gs1 {",
        "",
        "const std::string_view dictionaryRelease = %s;" % c_string(release),
        "",
        "namespace {",
        "",
        "// clang-format off",
    ]
    out += attributes.lines("attributeText")
    out += ["", "// Character set, least and most characters, optional, linters.",
            "constexpr std::array<Component, %d> components = {{" % len(component_rows)]
    out += component_rows
    out += [
        "}};",
        "",
        "// First AI, last AI, predefined length, Digital Link data attribute, Digital Link primary key,",
        "// components in componentPool; req, ex and Digital Link qualifiers in attributeText.",
        "constexpr std::array<AiDefinition, %d> definitions = {{" % len(entries),
    ]
    out += rows
    out += ["}};", ""]
    out += titles.lines("titleText")
    out += ["", "constexpr std::array<PooledString, %d> titles = {{" % len(entries)]
    out += title_rows
    out += ["}};", "// clang-format on", "", "}  // namespace", "",
            "const std::string_view attributePool(attributeText, sizeof attributeText - 1);",
            "const std::string_view titlePool(titleText, sizeof titleText - 1);",
            "const std::span<const Component> componentPool = components;",
            "const std::span<const AiDefinition> aiDefinitions = definitions;",
            "const std::span<const PooledString> aiTitles = titles;", "", "}  // namespace dmx::gs1", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) == 2:
        sys.stdout.write(generate(argv[1]))
        return 0
    if len(argv) == 4 and argv[2] == "--check":
        if not os.path.exists(argv[1]):
            # A clone without the dictionary beside it has nothing to check the table against.
            print("%s is missing: nothing to check %s against" % (argv[1], argv[3]))
            return SKIPPED
        expected = generate(argv[1])
        with open(argv[3], encoding="utf-8") as committed:
            if committed.read() != expected:
                print("%s is not what scripts/gs1-syntax-table.py makes of %s: run it again" % (argv[3], argv[1]))
                return 1
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
