#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders lapsa.png (the window icon) and the theme icons icons/lapsa-<size>.png again
# from draw_icon.cpp. Needs g++ and the Qt 6 Gui headers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC "$here/draw_icon.cpp" -o "$work/draw_icon" $(pkg-config --cflags --libs Qt6Gui)
"$work/draw_icon" "$here/lapsa.png"
mkdir -p "$here/icons"
for size in 16 32 48 64 128 256; do
  "$work/draw_icon" "$here/icons/lapsa-$size.png" "$size"
done
echo "wrote $here/lapsa.png and $here/icons/"
