#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on a real 1920x1080 X server: the cloud and its two panels stand at
# their places near the right edge; a reminder added through "bizhi" reaches the
# store; "close" ends the helper with status 0. Left alone the helper hides, holding
# the left button brings it back, and SIGTERM ends it with status 0.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data"  # a store of an earlier run would hide a lost reminder
start_xvfb 1920x1080x24

# The id of the visible window with that title; fails when there is none.
window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }

geometry_is() { [ "$(window_geometry "$(window_of "$1")")" = "$2" ]; }
# Windows may be mapped before their last move, so the place is waited for.
expect_geometry() {
    WAIT_TRIES=100 wait_for geometry_is "$1" "$2" && return
    fail "\"$1\" stands at \"$(window_geometry "$(window_of "$1")" 2>/dev/null)\", not at $2 (x y width height)"
}

start_helper() {
    "$helper" >>"$HOME/helper.log" 2>&1 &
    pid=$!
    track_pid "$pid"
    WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "the helper shows no tool panel"
}

# Waits for the helper to end and checks that it ended with status 0.
expect_clean_end() {
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end after $1"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "the helper ended with $status after $1 (log: $(tail -n 5 "$HOME/helper.log"))"
}

start_helper
expect_geometry "TavroHelper" "1610 150 300 200"
expect_geometry "TavroHelper search" "1655 225 205 80"
expect_geometry "TavroHelper tools" "1875 210 15 60"

# The tool panel's buttons from the top, 15 pixels each: close, time, bizhi, more.
# The pointer on the panel is over the cloud's rectangle, which keeps the cloud shown.
xdotool mousemove 1882 247 click 1
WAIT_TRIES=100 wait_for window_of "Dialog" || fail "\"bizhi\" opened no reminder dialog"
dialog=$(window_of "Dialog")
read -r dx dy dw dh < <(window_geometry "$dialog")
# Places in the dialog's own 301 x 223 layout units: the text field, then "提交".
at() { echo $((dx + dw * $1 / 301)) $((dy + dh * $2 / 223)); }
text="smoke reminder $$"
xdotool mousemove $(at 150 60) click 1
xdotool type --delay 20 "$text"
import -window root "$HOME/helper_smoke.png" 2>/dev/null
xdotool mousemove $(at 158 198) click 1
dialog_gone() { ! window_of "Dialog"; }
WAIT_TRIES=100 wait_for dialog_gone || fail "\"提交\" did not close the reminder dialog"

count=$(sqlite3 "$data/notice.db" "SELECT count(*) FROM INFO WHERE noticeContent = '$text' AND isOver = 0;")
[ "$count" = 1 ] || fail "the reminder is not in the store: $(sqlite3 "$data/notice.db" 'SELECT * FROM INFO;')"

xdotool mousemove 1882 217 click 1
expect_clean_end "\"close\""

# The pointer stays off the cloud, so nothing keeps it shown.
xdotool mousemove 5 1075
start_helper
cloud_hidden() { ! window_of "TavroHelper"; }
WAIT_TRIES=200 wait_for cloud_hidden || fail "the cloud did not hide after ten idle seconds"
xdotool mousedown 1
WAIT_TRIES=50 wait_for window_of "TavroHelper" || fail "holding the left button did not bring the cloud back"
xdotool mouseup 1
window_of "TavroHelper search" >/dev/null && window_of "TavroHelper tools" >/dev/null ||
    fail "the panels did not come back with the cloud"
kill -TERM "$pid"
expect_clean_end SIGTERM
echo "the helper stood in place, stored a reminder, hid and came back, and ended cleanly by close and SIGTERM"
