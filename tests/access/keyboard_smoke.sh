#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on a real X server under an English locale, worked from the keyboard alone:
# Tab runs from the search field through the search buttons into the tool strip, a window
# of its own, and Space on its last button opens the task list, titled in English. Once on
# a bare server, where the helper moves the X focus itself, then under openbox.
set -u
bin=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
start_xvfb 1920x1080x24

visible() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
focus_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

tab_to_task_list() {
    LANGUAGE= LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8 "$bin/TavroHelper" >>"$HOME/helper.log" 2>&1 &
    local pid=$!
    track_pid "$pid"
    WAIT_TRIES=300 wait_for visible "TavroHelper tools" || fail "$1: the helper shows no tool strip"
    local search tools
    search=$(visible "TavroHelper search")
    tools=$(visible "TavroHelper tools")
    # The pointer over the cloud keeps it shown.
    xdotool mousemove 1700 170
    xdotool windowfocus --sync "$search"

    # The query field, then the go button and the three services: the fifth Tab leaves the panel.
    xdotool key --delay 50 Tab Tab Tab Tab Tab
    wait_for focus_on "$tools" || fail "$1: Tab from the last service button did not reach the tool strip"
    # close, time, bizhi, more.
    xdotool key --delay 50 Tab Tab Tab space
    WAIT_TRIES=100 wait_for visible "Task list" ||
        fail "$1: Space on the tool strip's last button opened no English task list"

    kill -TERM "$pid"
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "$1: the helper did not end after SIGTERM"
}

tab_to_task_list "without a window manager"
start_openbox
tab_to_task_list "under openbox"
echo "Tab reached the tool strip and Space on \"more\" opened the English task list, with and without openbox"
