#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The cloud's soft edge follows the compositing manager: started before any, the
# helper cuts the cloud to its mostly opaque pixels; a compositor starting later gives
# it back its soft edge (which then takes the clicks), and one stopping cuts it again.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

# A pixel of the soft edge: partly transparent (alpha 40 to 90 of 255), mid-height.
read -r px py < <(convert "$bin/skin/big-cloud.png" -alpha extract -depth 8 txt:- | awk -F'[,: ]+' '
    NR > 1 { g = $0; sub(/.*gray\(/, "", g); sub(/\).*/, "", g)
             if (g + 0 >= 40 && g + 0 <= 90 && $2 >= 90 && $2 <= 110) { print $1, $2; exit } }')
[ -n "${px:-}" ] || fail "no soft edge pixel in the cloud picture"

start_xvfb 1920x1080x24
"$helper" >>"$HOME/compositor_follow.log" 2>&1 &
track_pid $!
cloud() { xdotool search --onlyvisible --name '^TavroHelper$' | head -n 1 | grep .; }
WAIT_TRIES=300 wait_for cloud || fail "the helper shows no cloud"
window=$(cloud)
read -r cx cy _ < <(window_geometry "$window")
x=$((cx + px)) y=$((cy + py))

# Whether the soft edge pixel takes the pointer (the pointer there also keeps the cloud shown).
edge_is_cloud() {
    xdotool mousemove "$x" "$y"
    [ "$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')" = "$window" ]
}
edge_is_not_cloud() { ! edge_is_cloud; }

WAIT_TRIES=50 wait_for edge_is_not_cloud || fail "without a compositor the soft edge at $x,$y is part of the cloud"
picom --backend xrender --no-fading-openclose --shadow-opacity 0 >/dev/null 2>&1 &
compositor=$!
track_pid "$compositor"
WAIT_TRIES=100 wait_for edge_is_cloud || fail "the cloud kept its hard edge after a compositor started"
kill "$compositor"
WAIT_TRIES=100 wait_for edge_is_not_cloud || fail "the cloud kept its soft edge after the compositor stopped"
echo "the cloud's edge followed the compositor starting and stopping"
