#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Paints the helper's skin pictures and icons again from artwork/ and writes them to
# skin/ and icons/. Not run by the build: the PNG files are committed.
#   resources/helper/render-artwork.sh [preview.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$here/artwork" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work" >/dev/null
mkdir -p "$here/skin" "$here/icons"
QT_QPA_PLATFORM=offscreen "$work/paint_artwork" "$here/skin" "$here/icons" "$@"
