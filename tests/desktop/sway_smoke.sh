#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper natively on sway (headless): the cloud is a layer surface at the right edge,
# above a tiled window and never tiled itself, its tooltips too; it takes the keyboard only
# when clicked; a drag moves it; the stopwatch it starts gets the session's environment.
set -u
BIN=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=../support/wayland_desktops.sh
source "$(dirname "$0")/../support/wayland_desktops.sh"
need_tools sway grim wtype weston-fullscreen convert
unset DISPLAY QT_QPA_PLATFORM

# A copy of the helper whose "lapsa" only writes down the environment it was given.
environ="$HOME/lapsa.environ"
BIN=$(helper_with_recording_stopwatch "$BIN" "$environ")

start_sway
# A window that sway tiles over the whole output, and that has the keyboard: a virtual one,
# there all along.
weston-fullscreen -w 1920 -h 1080 >/dev/null 2>&1 &
track_pid $!
wtype -s 300000 &
track_pid $!
ours_tiled() { swaymsg -t get_tree | grep -q '"app_id": "io.github.tavro.TavroHelper"'; }
# What the compositor tells the helper shows when it got the keyboard.
run_helper env WAYLAND_DEBUG=1
WAIT_TRIES=300 wait_for grep -q 'on Wayland' "$HELPER_LOG" || fail "the helper did not start: $(tail -n 5 "$HELPER_LOG")"
[ "$(said 'on Wayland')" = 1 ] || fail "not one notice: $(cat "$HELPER_LOG")"
[ "$(said 'ordinary window')" = 0 ] || fail "the cloud is an ordinary window on sway: $(cat "$HELPER_LOG")"
shot="$HOME/sway-cloud.png"
# The cloud's middle at its start place; left of it the tiled window.
WAIT_TRIES=50 wait_for cloud_shown "$shot" || fail "the cloud is not at the right edge above the tiled window (see $shot)"
bright "$shot" 1200 200 200 100 && fail "the cloud was tiled over the output (see $shot)"
ours_tiled && fail "sway tiled one of the helper's windows: $(swaymsg -t get_tree)"

# The keyboard stays with the window that had it, the pointer over the cloud too; a click on
# the search field takes it there.
"$BIN_TESTS/virtual_pointer" move 1740 262 wait 300
grep -q 'wl_keyboard@[0-9]*\.enter' "$HELPER_LOG" && fail "the cloud took the keyboard before a click"
"$BIN_TESTS/virtual_pointer" move 1740 262 wait 200 click wait 300
WAIT_TRIES=20 wait_for grep -q 'wl_keyboard@[0-9]*\.enter' "$HELPER_LOG" || fail "a click gave the cloud no keyboard"
# A few letters are dark; a text cursor alone is one line of 13 pixels.
typed() { [ "$(dark_pixels "$1" 1662 257 160 13)" -gt 25 ]; }
typed_shown() { screenshot "$1" && typed "$1"; }
wtype tavro
WAIT_TRIES=30 wait_for typed_shown "$HOME/sway-typed.png" ||
    fail "after a click the cloud's field took no keys (see $HOME/sway-typed.png)"

# The stopwatch ("time") gets the session's environment: none of the switches of Qt's Wayland
# platform that make the cloud a layer surface.
"$BIN_TESTS/virtual_pointer" move 1882 232 click wait 200
wait_for test -f "$environ" || fail "\"time\" started no stopwatch"
grep -q "^WAYLAND_DISPLAY=$WAYLAND_DISPLAY\$" "$environ" || fail "the stopwatch did not get the session's environment"
if grep -E '^QT_WAYLAND_(USE_BYPASSWINDOWMANAGERHINT|DISABLE_FIXED_POSITIONS)=' "$environ"; then
    fail "the helper's switches of Qt's Wayland platform leaked into the stopwatch"
fi

# A tooltip over the active cloud goes above it, not into the tiling.
"$BIN_TESTS/virtual_pointer" move 1740 262 click wait 200 move 1878 244 wait 200 move 1882 247 wait 3000 &
hover=$!
sleep 2.5
screenshot "$HOME/sway-tooltip.png"
ours_tiled && fail "a tooltip over the cloud was tiled: $(swaymsg -t get_tree)"
wait "$hover"
kill -0 "$HELPER_PID" 2>/dev/null || fail "the helper is gone after its tooltip: $(tail -n 5 "$HELPER_LOG")"

# A drag on the cloud's body moves it by as much as the pointer went.
"$BIN_TESTS/virtual_pointer" move 1640 300 press wait 100 move 1500 350 wait 100 move 1140 620 wait 200 release wait 200
shot="$HOME/sway-dragged.png"
moved() { screenshot "$1" && bright "$1" 1160 520 200 100; }
WAIT_TRIES=30 wait_for moved "$shot" || fail "the drag did not move the cloud by the pointer's way (see $shot)"
bright "$shot" 1660 200 200 100 && fail "the cloud stayed where it was (see $shot)"

timeout 60 "$BIN/TavroHelper" || fail "the second start ended with $?"
stop_helper
echo "on sway the cloud stood at the right edge above the tiling, took the keyboard only when clicked, kept its tooltip out of the tiling and followed a drag"
