#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes the README's screenshots of TavroHelper and lapsa under Xvfb, with a
# compositing manager so the cloud's soft edges show. Needs a build (scripts/build.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${BUILD_DIR:-$root/build}")/bin
out=$root/docs/screenshots
# shellcheck source=../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"

home=$(mktemp -d)
trap '_xvfb_cleanup; rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" "$out" && chmod 700 "$XDG_RUNTIME_DIR"

start_xvfb 1920x1080x24
# A plain desktop colour, set as the root pixmap the compositing manager paints.
convert -size 1920x1080 xc:'#4f7fae' "$home/desktop.png"
display -window root "$home/desktop.png" 2>/dev/null || xsetroot -solid "#4f7fae"
start_compositor

"$bin/TavroHelper" >/dev/null 2>&1 &
track_pid $!
wait_for xdotool search --onlyvisible --name '^TavroHelper tools$' || fail "the helper shows no panels"
sleep 1
xdotool mousemove 1800 240   # the pointer over the cloud keeps it shown
sleep 0.5
import -window root -crop 360x260+1580+110 +repage "$out/helper.png"

cd "$home"
"$bin/lapsa" >/dev/null 2>&1 &
track_pid $!
wait_for xdotool search --onlyvisible --name '^lapsa$' || fail "lapsa shows no window"
sleep 1.3
import -window root -crop 555x220+0+0 +repage "$out/lapsa.png"
echo "written: $out/helper.png $out/lapsa.png"
