#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader reads of a program, through AT-SPI (Debian's python3-pyatspi).

atspi_read.py tree APP      one line per object: depth, role, name, description (tab-separated)
atspi_read.py table APP     the cells of the program's first visible table, a row per line
"""
import sys

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(node, depth=0):
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    what, name = sys.argv[1], sys.argv[2]
    app = application(name)
    if app is None:
        print(f"no application {name} on the accessibility bus", file=sys.stderr)
        return 1
    for depth, node in walk(app):
        role = node.getRoleName()
        if what == "tree":
            print(f"{depth}\t{role}\t{node.name}\t{node.description}")
        elif what == "table" and role == "table" and node.getState().contains(pyatspi.STATE_SHOWING):
            table = node.queryTable()
            for row in range(table.nRows):
                print("\t".join(table.getAccessibleAt(row, col).name for col in range(table.nColumns)))
            return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
