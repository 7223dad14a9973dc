#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The screen goes from 1920x1080 to 1280x720 under the helper (xrandr, as a laptop
# leaving its external monitor): the cloud, which stood at x 1610, comes back onto the
# screen with its panel; back at 1920x1080 it stays where it now is.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

start_xvfb 1920x1080x24
# Xvfb changes only to the modes in its list: the smaller one is added first.
output=$(xrandr | awk '$2 == "connected" { print $1; exit }')
[ -n "$output" ] || fail "xrandr names no output: $(xrandr 2>&1)"
xrandr --newmode tavro-720 74.25 1280 1390 1430 1650 720 725 730 750 &&
    xrandr --addmode "$output" tavro-720 || fail "Xvfb takes no 1280x720 mode"

"$helper" >>"$HOME/screen_change.log" 2>&1 &
track_pid $!
cloud() { xdotool search --onlyvisible --name '^TavroHelper$' | head -n 1 | grep .; }
search() { xdotool search --onlyvisible --name '^TavroHelper search$' | head -n 1 | grep .; }
WAIT_TRIES=300 wait_for cloud || fail "the helper shows no cloud"
window=$(cloud)
xdotool mousemove 1760 200  # a visit keeps the cloud shown however slowly the rest goes
[ "$(window_geometry "$window")" = "1610 150 300 200" ] || fail "the cloud starts at $(window_geometry "$window")"

xrandr --output "$output" --mode tavro-720 || fail "xrandr could not shrink the screen"
on_the_small_screen() {
    read -r x y w h < <(window_geometry "$window")
    [ $((x + w)) -le 1280 ] && [ "$x" -ge 0 ] && [ $((y + h)) -le 720 ] && [ "$y" -ge 0 ]
}
WAIT_TRIES=100 wait_for on_the_small_screen || fail "the cloud stayed off the 1280x720 screen at $(window_geometry "$window")"
read -r cx cy _ < <(window_geometry "$window")
read -r px py _ < <(window_geometry "$(search)")
[ "$((px - cx)) $((py - cy))" = "45 75" ] || fail "the search panel did not come along: cloud $cx,$cy, panel $px,$py"

xrandr --output "$output" --mode 1920x1080 || fail "xrandr could not restore the screen"
sleep 1
[ "$(window_geometry "$window" | cut -d' ' -f1,2)" = "$cx $cy" ] || fail "a larger screen moved the cloud: $(window_geometry "$window")"
echo "the cloud came onto the shrunk screen with its panel and stayed there"
