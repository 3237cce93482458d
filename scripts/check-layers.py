#!/usr/bin/env python3
"""Checks that the folders of src/ and of host/ are one-way layers, each tree by its own table.

A file's include of "folder/Header.h" is an edge from its folder to that folder. The check fails
when the folder graph has a cycle, when an edge points up (or sideways, between two folders of one
layer), when a folder is in no layer, when a source file lies outside every folder, or when a
folder other than the plug-in boundary includes the host's header. The ground (the folders of src/
with the standard's facts and the GS1 syntax component) lies below every other folder of both trees; host/ may include
it, but no other folder of src/.

Usage: check-layers.py [TREE_ROOT]   (default: the src/ folder beside this script's folder; a root
named host is checked by the host's table)
"""

import os
import re
import sys

# The ground: folders at the bottom of src/ that include nothing of any other folder: the
# standard's facts (iso16022, header-only), the GS1 syntax component (gs1), which the plug-in
# and pmphost both link, and the label profiles' rules (label, header-only).
GROUND = ["iso16022", "gs1", "label"]

# One layer table per tree, from the bottom up. Folders of one layer know nothing of each other.
TREES = {
    "src": {
        "layers": [GROUND, ["core"], ["params", "compaction", "symbol"], ["encoder"], ["plugin"]],
        # The only folders that may see the host's structs.
        "host_header_folders": {"plugin"},
    },
    "host": {
        "layers": [
            ["base"],
            ["system", "image", "gs1lint"],
            ["abi", "output", "readback"],
            ["request"],
            ["batch"],
            ["cli"],
        ],
        # pmphost is a host: every folder may see the header it speaks through.
        "host_header_folders": None,
    },
}
HOST_HEADERS = {"corvane_pmp.h", "corvane_pmp.hpp"}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def includes_by_folder(root):
    """{folder: [(file, included path)]} for every source file under each folder of root; the
    files directly in root under the folder name "."."""
    result = {}
    for folder in sorted(os.listdir(root)):
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            if folder.endswith(SOURCE_SUFFIXES):
                result.setdefault(".", []).append((folder, None))
            continue
        found = result.setdefault(folder, [])
        for base, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    path = os.path.join(base, name)
                    with open(path, encoding="utf-8", errors="replace") as source:
                        found += [(os.path.relpath(path, root), inc) for inc in INCLUDE.findall(source.read())]
    return result


def find_cycle(edges):
    """One cycle of the graph as a list of folders, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for target in sorted(edges.get(node, ())):
            if state.get(target) == "open":
                return path[path.index(target):] + [target]
            if target not in state:
                cycle = visit(target, path + [target])
                if cycle:
                    return cycle
        state[node] = "done"
        return None

    for start in sorted(edges):
        if start not in state:
            cycle = visit(start, [start])
            if cycle:
                return cycle
    return None


def problems(root, tree="src"):
    table = TREES[tree]
    layers = table["layers"] if tree == "src" else [GROUND] + table["layers"]
    rank = {folder: level for level, folders in enumerate(layers) for folder in folders}
    # The folders of src/ above the ground, which no other tree may include.
    private_src = {folder for layer in TREES["src"]["layers"] for folder in layer} - set(GROUND)
    viewers = table["host_header_folders"]
    includes = includes_by_folder(root)
    found = []
    edges = {folder: set() for folder in includes if folder != "."}
    for folder, lines in includes.items():
        if folder == ".":
            found += ["%s lies in no folder" % path for path, _ in lines]
            continue
        if folder not in rank:
            found.append("folder %s is in no layer" % folder)
        for path, included in lines:
            if os.path.basename(included) in HOST_HEADERS and viewers is not None and folder not in viewers:
                found.append("%s includes the host header %s" % (path, included))
            target = included.split("/", 1)[0] if "/" in included else None
            if tree != "src" and target in private_src and target not in includes:
                found.append("%s includes %s: %s reaches into src/ beyond the ground" % (path, included, folder))
                continue
            if target is None or target == folder or (target not in includes and target not in GROUND):
                continue
            edges[folder].add(target)
            if folder in rank and target in rank and rank[target] >= rank[folder]:
                way = "up" if rank[target] > rank[folder] else "sideways"
                found.append("%s includes %s: %s points %s" % (path, included, folder, way))
    cycle = find_cycle(edges)
    if cycle:
        found.append("the folders include each other in a cycle: " + " -> ".join(cycle))
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    tree = os.path.basename(os.path.normpath(root))
    tree = tree if tree in TREES else "src"
    found = problems(root, tree)
    for problem in found:
        print(problem)
    layers = TREES[tree]["layers"] if tree == "src" else [GROUND] + TREES[tree]["layers"]
    if found:
        print("Layers of %s from the bottom: " % tree + "; ".join(", ".join(layer) for layer in layers))
        return 1
    print("layers of %s one-way: " % tree + ", ".join(sorted(includes_by_folder(root))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
