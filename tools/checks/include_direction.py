#!/usr/bin/env python3
"""Fails when a file includes a header its own target cannot rely on.

    tools/checks/include_direction.py BUILD_DIR

Two rules, read off the target graph that the configure step writes (BUILD_DIR/include-graph.json):
- The modules point one way: engine, then the service modules (foundation, numbers, navigation,
  backend, analytics), then game, then app and the tools. A file never includes a header of a
  later layer.
- A file includes only headers of its own target or of targets that target links, directly or
  through the targets it links. Every module shares the repository root as its include path, so
  the compiler finds any header; without this rule an include that skips the link list builds
  until the day the linker, or a user of the installed package, meets it.

A header belongs to the targets that compile the .cpp of the same name; a header without one, to
the library with sources in the nearest folder above it (the base library, when a folder has two).
Headers of no target (a test binary's header-only fixtures) are not checked as included headers.
"""
import functools
import json
import os
import re
import subprocess
import sys

LAYERS = {"engine": 0, "foundation": 1, "numbers": 1, "navigation": 1, "backend": 1, "analytics": 1,
          "game": 2, "app": 3, "tools": 3}
LAYER_NAMES = ["engine", "the service modules", "game", "app and the tools"]
GRAPH = {}  # the target graph, read once by main()
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


@functools.lru_cache(maxsize=None)
def closure(target):
    """The target and every target it links, directly or through others."""
    seen, todo = set(), [target]
    while todo:
        t = todo.pop()
        if t in seen:
            continue
        seen.add(t)
        todo.extend(l for l in GRAPH.get(t, {}).get("links", []) if l in GRAPH)
    return frozenset(seen)


def owners():
    """(file -> targets that compile it), and (folder -> libraries with sources in it)."""
    by_file, by_dir = {}, {}
    for target, info in GRAPH.items():
        for source in info["sources"]:
            by_file.setdefault(source, []).append(target)
            if info["type"] != "EXECUTABLE":
                by_dir.setdefault(os.path.dirname(source), []).append(target)
    return by_file, by_dir


def header_owners(header, by_file, by_dir):
    """The targets a header belongs to: any of them in reach will do."""
    stem = os.path.splitext(header)[0]
    for ext in (".cpp", ".cc"):
        if stem + ext in by_file:
            return by_file[stem + ext]
    folder = os.path.dirname(header)
    while folder:
        candidates = sorted(set(by_dir.get(folder, [])))
        if candidates:
            # The base of a folder's libraries is the one the others link.
            return [min(candidates, key=lambda t: len(closure(t)))]
        folder = os.path.dirname(folder)
    return []


def layer_of(path):
    return LAYERS.get(path.split("/", 1)[0])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: include_direction.py BUILD_DIR")
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(sys.argv[1], "include-graph.json")) as f:
        GRAPH.update(json.load(f))
    by_file, by_dir = owners()
    files = subprocess.run(["git", "-C", root, "ls-files", "*.cpp", "*.h"], check=True,
                           capture_output=True, text=True).stdout.split()
    problems = []
    for path in files:
        mine_targets = by_file.get(path, []) if path.endswith(".cpp") else header_owners(path, by_file, by_dir)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            if not os.path.isfile(os.path.join(root, included)):
                continue  # a header beside the file, or one of an outside library
            mine, theirs = layer_of(path), layer_of(included)
            if mine is not None and theirs is not None and theirs > mine:
                problems.append(f"{path} includes {included}: {LAYER_NAMES[mine]} must not include "
                                f"{included.split('/', 1)[0]}/ (the modules point one way: engine → "
                                f"foundation, numbers, navigation, backend, analytics → game → app)")
                continue
            others = header_owners(included, by_file, by_dir)
            for target in mine_targets:
                if others and not set(others) & closure(target):
                    problems.append(f"{path} includes {included} but target {target} does not link "
                                    f"{' or '.join(others)}")
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"include direction: {len(problems)} include(s) against the target graph", file=sys.stderr)
        return 1
    print(f"include direction: {len(files)} files, every include follows the target graph")
    return 0


if __name__ == "__main__":
    sys.exit(main())
