#!/usr/bin/env bash
# Renders lapsa.png again from draw_icon.cpp. Needs g++ and the Qt 6 Gui headers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/draw_icon.cpp" -o "$work/draw_icon" $(pkg-config --cflags --libs Qt6Gui)
"$work/draw_icon" "$here/lapsa.png"
echo "wrote $here/lapsa.png"
