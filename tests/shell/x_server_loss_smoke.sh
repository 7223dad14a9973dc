#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Each way out while a due reminder is shown (the X server going away, SIGTERM, the close
# button): the helper ends within a few seconds (it must not hang on the way out holding
# its single-instance lock), uses no closed store on the way, and in a sanitizer build
# nothing on the way out is reported. A new start under a new X server works.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
log="$HOME/x_server_loss.log"
rm -rf "$data" "$log" "$HOME"/*.err

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# Starts the helper with its standard error in $HOME/$1.err; its pid in $pid.
start_helper() {
    "$helper" >>"$log" 2>"$HOME/$1.err" &
    pid=$!
    track_pid "$pid"
    WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "$1: the helper shows no tool panel"
}

raise_due_reminder() {
    local now
    now=$(date +%s)
    sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
        VALUES (0, $((now - 120)), $((now - 60)), 5, 'due while the helper ends ($1)');" ||
        fail "$1: could not add a due reminder"
    WAIT_TRIES=100 wait_for window_of "Dialog" || fail "$1: the due reminder was not shown"
}

# The helper of the case named $1 has ended, quietly.
ended_cleanly() {
    local err="$HOME/$1.err" reports
    WAIT_TRIES=100 wait_for gone "$pid" ||
        fail "$1: the helper still runs 10 s later (log: $(tail -n 5 "$log" "$err"))"
    if grep -q "SQL error" "$err"; then fail "$1: the store was used after it closed: $(grep "SQL error" "$err")"; fi
    if reports=$(grep -E -A 12 "ERROR: AddressSanitizer|runtime error:|LeakSanitizer" "$err"); then
        fail "$1: the sanitizers reported: $reports"
    fi
}

start_xvfb 1920x1080x24
start_helper "X server lost"
raise_due_reminder "X server lost"
kill -TERM "$XVFB_PID"
ended_cleanly "X server lost"

start_xvfb 1920x1080x24
start_helper "SIGTERM"
raise_due_reminder "SIGTERM"
kill -TERM "$pid"
ended_cleanly "SIGTERM"

start_helper "close button"
raise_due_reminder "close button"
# From the search field the fifth Tab reaches the tool strip's first button, "close".
xdotool mousemove 1700 170
xdotool windowfocus --sync "$(window_of "TavroHelper search")"
xdotool key --delay 50 Tab Tab Tab Tab Tab space
ended_cleanly "close button"
echo "the helper ended cleanly when its X server went away, on SIGTERM and by its close button"
