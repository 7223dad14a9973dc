#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the folder include graph of the programs' sources and checks it.

Tests, benchmarks and artwork are left out. Exits 1 when a folder includes one that
ALLOWED does not list for it, when the graph has a cycle between folders or two files
include each other, or when the table in docs/ARCHITECTURE.md differs from ALLOWED.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIP = {"tests", "bench", "resources", "build", ".git", "docs", "scripts", "translations", "packaging", "cmake"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
DOC = os.path.join(ROOT, "docs", "ARCHITECTURE.md")

# The layers: each folder and the folders it may include. docs/ARCHITECTURE.md shows the
# same table; a new arrow is a design decision, made here and there together.
ALLOWED = {
    "app": {"access", "data", "desktop", "env", "i18n", "platform", "reminders", "render", "search", "shell", "sync"},
    "cli": {"calendar", "data", "env", "i18n", "sync"},
    "stopwatch": {"access", "env", "i18n"},
    "shell": {"access", "desktop", "env", "platform", "reminders", "render", "search"},
    "search": {"access", "env", "reminders", "render"},
    "reminders": {"access", "data", "desktop", "env", "i18n", "platform", "render"},
    "desktop": {"access", "calendar", "data", "env", "i18n", "platform", "render"},
    "render": set(),
    "access": {"platform"},
    "sync": {"calendar", "data", "i18n"},
    "calendar": {"data"},
    "env": {"data", "platform"},
    "data": {"i18n", "platform"},
    "platform": set(),
    "i18n": set(),
}


def sources():
    for top in sorted(os.listdir(ROOT)):
        path = os.path.join(ROOT, top)
        if top in SKIP or top.startswith((".", "build")) or not os.path.isdir(path):
            continue
        for dirpath, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.relpath(os.path.join(dirpath, name), ROOT)


def includes(rel):
    with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                target = m.group(1)
                if "/" not in target:  # same folder
                    target = os.path.join(os.path.dirname(rel), target)
                if os.path.exists(os.path.join(ROOT, target)):
                    yield os.path.normpath(target)


def folder(rel):
    return rel.split(os.sep)[0]


def doc_table():
    """The rows of the table under "Who includes whom" in docs/ARCHITECTURE.md."""
    rows, inside = {}, False
    with open(DOC, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                inside = line.strip() == "## Who includes whom"
            m = re.match(r"^\|\s*`(\w+)/`\s*\|(.*)\|\s*$", line) if inside else None
            if m:
                rows[m.group(1)] = set(re.findall(r"`(\w+)/`", m.group(2)))
    return rows


def cycles(graph):
    """Strongly connected components with more than one node (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    files = {}
    for rel in sources():
        files[rel] = set(includes(rel))
    folders = {}
    for rel, targets in files.items():
        for t in targets:
            a, b = folder(rel), folder(t)
            if a != b:
                folders.setdefault(a, set()).add(b)
        folders.setdefault(folder(rel), set())
    print("folder graph:")
    for a in sorted(folders):
        print(f"  {a} -> {', '.join(sorted(folders[a])) or '(nothing)'}")
    bad = 0
    for a in sorted(folders):
        if a not in ALLOWED:
            print(f"folder {a}/ is not in the layer table of scripts/include-graph.py")
            bad = 1
            continue
        for b in sorted(folders[a] - ALLOWED[a]):
            print(f"forbidden include: {a}/ -> {b}/, in:")
            for rel in sorted(files):
                for t in sorted(files[rel]):
                    if folder(rel) == a and folder(t) == b:
                        print(f"  {rel} includes {t}")
            bad = 1
    if doc_table() != ALLOWED:
        print("docs/ARCHITECTURE.md (\"Who includes whom\") and ALLOWED in scripts/include-graph.py differ")
        bad = 1
    for comp in cycles(folders):
        print("folder cycle: " + " <-> ".join(comp))
        bad = 1
    # A header and its source are one unit; two units that reach each other are a cycle.
    units = {}
    for rel, targets in files.items():
        unit = os.path.splitext(rel)[0]
        units.setdefault(unit, set()).update(os.path.splitext(t)[0] for t in targets)
        units[unit].discard(unit)
    for comp in cycles(units):
        print("file cycle: " + " <-> ".join(comp))
        bad = 1
    if not bad:
        print("every include follows the layers; no cycles")
    return bad


if __name__ == "__main__":
    sys.exit(main())
