#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper under openbox on a real X server: a freshly opened new-reminder dialog takes
# typing at once, and a due reminder's pop-up takes Enter as "完成任务" and Escape as
# "继续执行".
set -u
bin=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data"

visible() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
focus_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
query() { sqlite3 "$data/notice.db" "$1"; }
answered() { [ "$(query "SELECT count(*) FROM INFO WHERE $1")" = 1 ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }

start_xvfb 1920x1080x24
start_openbox
"$bin/TavroHelper" >>"$HOME/helper.log" 2>&1 &
pid=$!
track_pid "$pid"
WAIT_TRIES=300 wait_for visible "TavroHelper tools" || fail "the helper shows no tool strip"

# "bizhi", the tool strip's third button, from the keyboard; the pointer over the cloud
# keeps it shown.
xdotool mousemove 1700 170
xdotool windowfocus --sync "$(visible "TavroHelper search")"
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab Tab space
WAIT_TRIES=100 wait_for visible "Dialog" || fail "no new-reminder dialog opened"
dialog=$(visible "Dialog")
wait_for focus_on "$dialog" || fail "the new-reminder dialog has not the focus"
xdotool type --delay 30 "typed at once"
# Shift+Tab leaves the text box for "提交", the last control shown in the Tab order.
xdotool key --delay 50 shift+Tab space
wait_for answered "noticeContent = 'typed at once'" ||
    fail "the typing did not reach the text box (stored: $(query "SELECT noticeContent FROM INFO"))"
wait_for bash -c "! xdotool search --onlyvisible --name '^Dialog\$'" || fail "the new-reminder dialog stayed open"

# A due reminder's pop-up, answered with one key each.
for key in Return Escape; do
    now=$(date +%s)
    query "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
        VALUES (0, $now, $((now - 10)), 300, '$key');" || fail "could not add a due reminder"
    WAIT_TRIES=100 wait_for visible "Dialog" || fail "$key: the due reminder was not shown"
    popup=$(visible "Dialog")
    wait_for focus_on "$popup" || fail "$key: the pop-up has not the focus"
    xdotool key "$key"
    if [ "$key" = Return ]; then
        wait_for answered "noticeContent = 'Return' AND isOver = 1" || fail "Enter did not finish the reminder"
    else
        wait_for answered "noticeContent = 'Escape' AND isOver = 0 AND noticeTime >= $((now + 300))" ||
            fail "Escape did not carry the reminder on"
    fi
    wait_for bash -c "! xdotool search --onlyvisible --name '^Dialog\$'" || fail "$key: the pop-up stayed open"
done

kill -TERM "$pid"
WAIT_TRIES=300 wait_for gone "$pid" || fail "the helper did not end after SIGTERM"
echo "typing reached the new-reminder dialog at once, and Enter and Escape answered the pop-up"
