#!/usr/bin/env python3
"""check_layers.py SRC_DIR: fails when a source includes a header of a layer it does not build on.

The layers are listed in SRC_DIR/layers.txt. Every quoted include of a file below SRC_DIR must be
written from SRC_DIR ("util/h/RtString.h") and name a header of the includer's own layer or of a
layer below it; every source must belong to a layer.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_layers(path):
    owners = {}  # folder or header path -> layer
    below = {}  # layer -> layers named after the colon
    for raw in open(path, encoding="utf-8"):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        head, _, deps = line.partition(":")
        name, *places = head.split()
        below[name] = deps.split()
        for place in places:
            owners[place] = name
    return owners, below


def reachable(below):
    closed = {}
    for layer in below:
        seen, todo = {layer}, list(below[layer])
        while todo:
            dep = todo.pop()
            if dep not in seen:
                seen.add(dep)
                todo.extend(below.get(dep, []))
        closed[layer] = seen
    return closed


def layer_of(rel, owners):
    # A header listed by name outranks its folder's line.
    return owners.get(rel) or owners.get(os.path.dirname(rel))


def main(src):
    owners, below = read_layers(os.path.join(src, "layers.txt"))
    allowed = reachable(below)
    faults = []
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            layer = layer_of(rel, owners)
            if layer is None:
                faults.append(f"{rel}: its folder is in no layer of layers.txt")
                continue
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if not os.path.isfile(os.path.join(src, target)):
                    faults.append(f"{rel}:{number}: \"{target}\" is not written from src/")
                    continue
                target_layer = layer_of(target, owners)
                if target_layer not in allowed[layer]:
                    faults.append(f"{rel}:{number}: layer {layer} includes \"{target}\" of layer "
                                  f"{target_layer}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
