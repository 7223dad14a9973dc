#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started with Qt's -display option and no DISPLAY in its environment, the helper
# still sees the pointer's button on that display: left alone the cloud hides, and
# holding the left button brings it back.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

start_xvfb 1920x1080x24
cloud() { xdotool search --onlyvisible --name '^TavroHelper$' | head -n 1 | grep .; }
no_cloud() { ! cloud; }

xdotool mousemove 5 1075  # off the cloud, so nothing keeps it shown
env -u DISPLAY "$helper" -display "$DISPLAY" >>"$HOME/display_option.log" 2>&1 &
pid=$!
track_pid "$pid"
WAIT_TRIES=300 wait_for cloud || fail "the helper shows no cloud (log: $(tail -n 5 "$HOME/display_option.log"))"
WAIT_TRIES=200 wait_for no_cloud || fail "the cloud did not hide after ten idle seconds"
xdotool mousedown 1
WAIT_TRIES=50 wait_for cloud || fail "holding the left button did not bring the cloud back"
xdotool mouseup 1
kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end on SIGTERM"
echo "with -display the cloud hid and came back on the held button"
