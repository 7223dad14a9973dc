#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away while a due reminder is shown: the helper ends within a few
# seconds (it must not hang on the way out holding its single-instance lock), uses no
# closed store on the way, and a new start under a new X server works.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
log="$HOME/x_server_loss.log"
rm -rf "$data" "$log"

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
gone() { ! kill -0 "$1" 2>/dev/null; }

start_xvfb 1920x1080x24
"$helper" >>"$log" 2>&1 &
pid=$!
track_pid "$pid"
WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "the helper shows no tool panel"

now=$(date +%s)
sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
    VALUES (0, $((now - 120)), $((now - 60)), 5, 'due while the X server goes');" ||
    fail "could not add a due reminder"
WAIT_TRIES=100 wait_for window_of "Dialog" || fail "the due reminder was not shown"

kill -TERM "$(tr -d ' ' < "/tmp/.X${DISPLAY#:}-lock")"
WAIT_TRIES=100 wait_for gone "$pid" ||
    fail "the helper still runs 10 s after its X server went away (log: $(tail -n 5 "$log"))"
if grep -q "SQL error" "$log"; then fail "the store was used after it closed: $(grep "SQL error" "$log")"; fi

start_xvfb 1920x1080x24
"$helper" >>"$log" 2>&1 &
second=$!
track_pid "$second"
WAIT_TRIES=300 wait_for window_of "TavroHelper" || fail "a new start under a new X server shows no cloud (log: $(tail -n 5 "$log"))"
kill -TERM "$second"
WAIT_TRIES=300 wait_for gone "$second" || fail "the new start did not end on SIGTERM"
echo "the helper ended when its X server went away, and started again under a new one"
