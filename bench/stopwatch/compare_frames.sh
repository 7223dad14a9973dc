#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Compares lapsa's window pixel for pixel between two builds: lapsa_frames of each takes
# the same series of screenshots under Xvfb, without and with openbox, at 1x and at
# QT_SCALE_FACTOR=2, at the window's own width and two narrower ones (the digits fit a
# smaller size), and every pair of frames must be equal.
# Usage: compare_frames.sh BEFORE_BIN_FOLDER AFTER_BIN_FOLDER [KEEP_FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
for bin in "$before" "$after"; do
    [ -x "$bin/lapsa_frames" ] || { echo "missing $bin/lapsa_frames (build it first)" >&2; exit 1; }
done
# shellcheck source=../../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
work=${3:-$(mktemp -d)}
[ -n "${3:-}" ] || at_exit "rm -rf '$work'"
export LC_ALL=${LC_ALL:-C.UTF-8}

start_xvfb 1920x1080x24
xsetroot -solid "#4f7fae"
differ=0
frames=0
for manager in none openbox; do
    if [ "$manager" = openbox ]; then start_openbox; fi
    for scale in 1 2; do
        for width in full 400 260; do
            case_name="$manager-x$scale-$width"
            args=()
            [ "$width" = full ] || args=("$width")
            for side in before after; do
                bin=$before
                [ "$side" = after ] && bin=$after
                QT_SCALE_FACTOR=$scale "$bin/lapsa_frames" "$work/$case_name/$side" "${args[@]}" 2>/dev/null
            done
            for shot in "$work/$case_name/before"/*.png; do
                name=$(basename "$shot")
                frames=$((frames + 1))
                pixels=$(compare -metric AE "$shot" "$work/$case_name/after/$name" /dev/null 2>&1 || true)
                if [ "$pixels" != 0 ]; then
                    echo "$case_name frame $name: $pixels pixels differ"
                    differ=$((differ + 1))
                fi
            done
        done
    done
done
echo "$frames frames compared, $differ differ"
[ "$differ" -eq 0 ]
