#!/usr/bin/env python3
"""Checks that the folders of src/ are one-way layers.

A file's include of "folder/Header.h" is an edge from its folder to that folder. The check fails
when the folder graph has a cycle, when an edge points up (or sideways, between two folders of one
layer), when a folder is in no layer, or when a folder other than the host boundary includes the
host's header.

Usage: check-layers.py [SOURCE_ROOT]   (default: the src/ folder beside this script's folder)
"""

import os
import re
import sys

# From the bottom up. Folders of one layer know nothing of each other.
LAYERS = [
    ["core", "gs1"],
    ["params", "compaction", "symbol"],
    ["encoder"],
    ["plugin"],
]
# The only folders that may see the host's structs.
HOST_HEADER_FOLDERS = {"plugin"}
HOST_HEADERS = {"corvane_pmp.h", "corvane_pmp.hpp"}

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def includes_by_folder(root):
    """{folder: [(file, included path)]} for every source file under each folder of root."""
    result = {}
    for folder in sorted(os.listdir(root)):
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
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


def problems(root):
    rank = {folder: level for level, folders in enumerate(LAYERS) for folder in folders}
    includes = includes_by_folder(root)
    found = []
    edges = {folder: set() for folder in includes}
    for folder, lines in includes.items():
        if folder not in rank:
            found.append("folder %s is in no layer" % folder)
        for path, included in lines:
            if os.path.basename(included) in HOST_HEADERS and folder not in HOST_HEADER_FOLDERS:
                found.append("%s includes the host header %s" % (path, included))
            target = included.split("/", 1)[0] if "/" in included else None
            if target is None or target == folder or target not in includes:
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
    found = problems(root)
    for problem in found:
        print(problem)
    if found:
        print("Layers from the bottom: " + "; ".join(", ".join(layer) for layer in LAYERS))
        return 1
    print("layers one-way: " + ", ".join(sorted(includes_by_folder(root))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
