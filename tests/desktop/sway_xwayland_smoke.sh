#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper in a headless sway through XWayland, where its panels are inside the cloud's
# window and the compositor gives that window the keyboard when it maps and when a pop-up
# goes: the helper still takes it only when pressed on. A second Enter after answering a
# pop-up, an Enter held down on it, and Enter after a second start leave it running, and a
# press on the search field gives the window the keyboard.
set -u
BIN=$1
helper="$BIN/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=../support/wayland_desktops.sh
source "$(dirname "$0")/../support/wayland_desktops.sh"
on_private_bus "$@"
need_tools sway Xwayland
# shellcheck source=../support/helper_keyboard.sh
source "$(dirname "$0")/../support/helper_keyboard.sh"
unset QT_QPA_PLATFORM

desk=sway
start_sway xwayland
start_helper
focus_off_the_cloud || fail "sway: the helper took the keyboard at its start"
answer_with_enter
timeout 60 "$helper" || fail "sway: the second start ended with $?"
sleep 0.5
focus_off_the_cloud || fail "sway: a second start gave the cloud the keyboard"
xdotool key Return
sleep 1
alive || fail "sway: Enter after a second start ended the helper"
# The search field inside the cloud's window: a press there gives the window the keyboard.
cloud=$(shown TavroHelper)
eval "$(xdotool getwindowgeometry --shell "$cloud")"
xdotool mousemove $((X + 95)) $((Y + 115)) click 1
wait_for focus_on "$cloud" || fail "sway: a press on the search field did not give it the keyboard"
kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "sway: the helper did not end after SIGTERM"
echo "under sway's XWayland the helper took the keyboard only when pressed on, and Enter after a pop-up or a second start left it running"
