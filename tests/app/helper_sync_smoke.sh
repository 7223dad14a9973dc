#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper with and without a sync account, on Xvfb against Radicale. Without one it
# never maps the sync module or Qt Network, not even after a change. Once tavro adds one
# it takes a task made on "the phone" (python3-caldav), raises it at its alarm, and sends
# a reminder made here with tavro a few seconds later. An event of a calendar subscribed to
# pops up at its alarm the same way, and its answer stays with the subscription.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
phone="$here/../sync/phone.py"
# shellcheck source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
# shellcheck source=../support/dav_servers.sh
source "$here/../support/dav_servers.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
db="$data/notice.db"
scratch="$HOME/sync-smoke"
rm -rf "$data" "$scratch"
mkdir -p "$scratch"

start_xvfb 1920x1080x24
start_openbox
window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
mapped() { grep -q "$2" "/proc/$1/maps"; }
start_helper() {
    "$bin/TavroHelper" >>"$scratch/helper.log" 2>&1 &
    helper=$!
    track_pid "$helper"
    WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "the helper shows no tool panel: $(cat "$scratch/helper.log")"
}
stop_helper() {
    kill "$helper"
    WAIT_TRIES=100 wait_for bash -c "! kill -0 $helper" || fail "the helper did not end"
}

# No account: past the first sync's moment and a change, nothing of the sync is loaded.
start_helper
"$bin/tavro" add "no account here" --every 10 >/dev/null || fail "tavro add failed"
sleep 6
mapped "$helper" tavro-sync.so && fail "a helper without an account loaded the sync module"
mapped "$helper" libQt6Network && fail "a helper without an account loaded Qt Network"

# An account added while it runs; the phone's task pops up fifteen seconds from now.
start_dav_server radicale "$scratch/radicale" || fail "no server"
track_pid "$dav_pid"
add_account() {  # add_account STORE
    "$bin/tavro" --db "$1" account add "$dav_url" --user alice --password-command "echo secret" \
        --calendar Smoke >"$scratch/account.out" 2>&1 || fail "account add: $(cat "$scratch/account.out")"
}
# Another store makes the calendar, so that the phone's task is there before the helper's account.
add_account "$scratch/other.db"
calendar=$(sed -n 's/.* at \(http[^ ]*\).*/\1/p' "$scratch/account.out")
due=$(date -u -d "@$(($(date +%s) + 15))" +%Y%m%dT%H%M%SZ)
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:smoke-phone\r\nSUMMARY:from the phone\r\nDUE:%s\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' \
    "$due" >"$scratch/task.ics"
/usr/bin/python3 "$phone" "$dav_url" alice secret "$calendar" put "$scratch/task.ics" || fail "the phone could not put its task"
add_account "$db"
arrived() { [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM INFO WHERE noticeContent = 'from the phone';")" = 1 ]; }
WAIT_TRIES=200 wait_for arrived || fail "the phone's task did not arrive: $(cat "$scratch/helper.log")"
mapped "$helper" tavro-sync.so && mapped "$helper" libQt6Network || fail "the helper with an account did not load the sync module"
# What was here before the account went up too.
on_phone() { /usr/bin/python3 "$phone" "$dav_url" alice secret "$calendar" list | grep -q "	$1	"; }
WAIT_TRIES=100 wait_for on_phone "no account here" || fail "the reminder made before the account did not go up"
WAIT_TRIES=300 wait_for window_of "Dialog" || fail "no pop-up for the phone's task at its alarm"

# A reminder made here with tavro goes up a few seconds later.
"$bin/tavro" add "made on the desktop" --at +1h >/dev/null || fail "tavro add failed"
WAIT_TRIES=200 wait_for on_phone "made on the desktop" || fail "the helper did not send the new reminder"

# The phone's task answered with 完成任务, where the pop-up's focus is.
answer_popup() {
    local dialog
    dialog=$(window_of "Dialog") || fail "no pop-up to answer"
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key --window "$dialog" Return
    xdotool keyup Return
    WAIT_TRIES=100 wait_for bash -c "! xdotool search --onlyvisible --name '^Dialog\$' >/dev/null" ||
        fail "the pop-up stayed after its answer"
}
answer_popup
# A published calendar whose event's alarm comes ten seconds from now.
feed="$scratch/open-day.ics"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//School//EN\r\nBEGIN:VEVENT\r\nUID:open-day\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%s\r\nSUMMARY:Open day\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT1M\r\nDESCRIPTION:Open day\r\nEND:VALARM\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(date -u -d "@$(($(date +%s) + 70))" +%Y%m%dT%H%M%SZ)" >"$feed"
feed_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 "$here/../support/feed_server.py" "$feed_port" "$feed" &
track_pid $!
WAIT_TRIES=100 wait_for bash -c "exec 3<>/dev/tcp/127.0.0.1/$feed_port" 2>/dev/null || fail "no feed server"
"$bin/tavro" subscribe "http://127.0.0.1:$feed_port/open-day.ics" >"$scratch/subscribe.out" 2>&1 ||
    fail "subscribe: $(cat "$scratch/subscribe.out")"
WAIT_TRIES=300 wait_for window_of "Dialog" || fail "no pop-up for the subscribed event's alarm: $(cat "$scratch/helper.log")"
answer_popup
finished() { [ "$(sqlite3 "$db" "SELECT FINISHED FROM FOLLOWED_ALARM WHERE UID = 'open-day';")" = 1 ]; }
WAIT_TRIES=100 wait_for finished || fail "the answer to the event's alarm was not kept with the subscription"
[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM INFO WHERE noticeContent = 'Open day';")" = 0 ] ||
    fail "the subscribed event became a reminder of the store"
stop_helper
echo "helper sync smoke: passed"
