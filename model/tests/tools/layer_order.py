#!/usr/bin/env python3
"""Checks that the model's folders use each other in one direction only.

The folders form layers, given from the bottom up with --layers. A source file of a folder
may include headers of its own folder and of the folders below it; every model folder must
be a layer. With --libs (the layer libraries, in the same order) it also checks the object
code: no library may refer to a symbol that only a library of a higher layer defines.

Exit status 0 when the order holds, 1 with one line per violation otherwise.

Run: python3 layer_order.py --source model --layers shell weather ... [--libs a.a b.a ...]"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.MULTILINE)
# Folders of the model that hold no layer's code.
NOT_LAYERS = {"tests", "examples"}
# Strong definitions: code, data, bss and read-only data.
DEFINED = set("TDBR")


def include_violations(source, layers):
    rank = {name: i for i, name in enumerate(layers)}
    found = []
    for folder in sorted(p for p in source.iterdir() if p.is_dir()):
        if folder.name in NOT_LAYERS:
            continue
        if folder.name not in rank:
            found.append(f"{folder.name}/: folder is not in the layer order")
            continue
        for file in sorted(folder.rglob("*")):
            if file.suffix not in (".h", ".cpp"):
                continue
            text = file.read_text(encoding="utf-8", errors="replace")
            for target in INCLUDE.findall(text):
                if target in rank and rank[target] > rank[folder.name]:
                    found.append(f"{file.relative_to(source)}: includes {target}/, a higher layer")
    return found


def symbols(library):
    """Strongly defined and undefined symbols of a static library."""
    out = subprocess.run(["nm", "--format=posix", library], check=True, capture_output=True,
                         text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2 or fields[0].endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        if kind in DEFINED:
            defined.add(name)
        elif kind == "U":
            undefined.add(name)
    return defined, undefined


def symbol_violations(layers, libraries):
    tables = [symbols(lib) for lib in libraries]
    found = []
    for i, (defined, undefined) in enumerate(tables):
        missing = undefined - defined
        for j in range(i + 1, len(tables)):
            for name in sorted(missing & tables[j][0]):
                found.append(f"{layers[i]}: refers to {name}, defined in the higher layer "
                             f"{layers[j]}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=Path)
    parser.add_argument("--layers", required=True, nargs="+")
    parser.add_argument("--libs", nargs="*", default=[])
    args = parser.parse_args()
    if args.libs and len(args.libs) != len(args.layers):
        parser.error("one library per layer")
    found = include_violations(args.source, args.layers)
    if args.libs:
        found += symbol_violations(args.layers, args.libs)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} violation(s) of the layer order " + " < ".join(args.layers))
        return 1
    print("layer order holds: " + " < ".join(args.layers))
    return 0


if __name__ == "__main__":
    sys.exit(main())
