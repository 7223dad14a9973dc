#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The quick add as a user meets it, under openbox on a real X server: `TavroHelper
# --quick-add` with no helper running starts one with the quick add open, and what is typed
# there is stored at the time it names on Enter; while another program has the keyboard,
# Ctrl+Alt+R opens it; a second --quick-add reaches the running helper through its socket,
# and Escape stores nothing; another helper of the same display finds the keys held and
# says so.
set -u
bin=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data" "${XDG_CONFIG_HOME:-$HOME/.config}/tavro"
export TZ=UTC

visible() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
focus_on() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
stored() { sqlite3 "$data/notice.db" "SELECT noticeTime FROM INFO WHERE noticeContent = '$1';" 2>/dev/null | grep .; }
count() { sqlite3 "$data/notice.db" "SELECT count(*) FROM INFO;"; }
# Types into the quick add, which must have the keyboard.
type_line() {
    local window
    WAIT_TRIES=100 wait_for visible "快速添加" || fail "$2: no quick add opened"
    window=$(visible "快速添加")
    wait_for focus_on "$window" || fail "$2: the quick add has not the keyboard (it is on $(xdotool getwindowfocus))"
    xdotool type --delay 30 "$1"
}

start_xvfb 1920x1080x24
start_openbox

# No helper runs: this start is the helper, with the quick add open at once.
"$bin/TavroHelper" --quick-add >>"$HOME/helper.log" 2>&1 &
pid=$!
track_pid "$pid"
type_line "+10m 喝水" "a first start with --quick-add"
before=$(date +%s)
xdotool key Return
WAIT_TRIES=50 wait_for gone "快速添加" || fail "Enter did not close the quick add"
WAIT_TRIES=50 wait_for stored "喝水" || fail "nothing stored: $(sqlite3 "$data/notice.db" 'SELECT * FROM INFO;')"
due=$(stored "喝水")
[ "$due" -ge $((before + 590)) ] && [ "$due" -le $(($(date +%s) + 600)) ] || fail "喝水 is not due in ten minutes: $due"
visible "TavroHelper tools" >/dev/null || fail "the helper shows no tool strip"

# Another program has the keyboard; the keys reach the helper all the same.
xmessage -geometry +100+100 "another program" 2>/dev/null &
track_pid $!
WAIT_TRIES=300 wait_for xdotool search --onlyvisible --class Xmessage || fail "xmessage shows no window"
other=$(xdotool search --onlyvisible --class Xmessage | head -n 1)
xdotool windowactivate --sync "$other" || true
wait_for focus_on "$other" || fail "xmessage did not get the keyboard"
xdotool key ctrl+alt+r
type_line "明天 9:00 给妈妈打电话" "Ctrl+Alt+R"
xdotool key Return
WAIT_TRIES=50 wait_for stored "给妈妈打电话" || fail "Ctrl+Alt+R's line was not stored"
[ "$(stored "给妈妈打电话")" = $((($(date +%s) / 86400 + 1) * 86400 + 9 * 3600)) ] ||
    fail "给妈妈打电话 is not due tomorrow at 9:00: $(stored "给妈妈打电话")"

# A second --quick-add is the running helper's own, and ends; Escape stores nothing.
timeout 30 "$bin/TavroHelper" --quick-add || fail "--quick-add to the running helper ended with $?"
type_line "+1h 不要存" "--quick-add to the running helper"
xdotool key Escape
WAIT_TRIES=50 wait_for gone "快速添加" || fail "Escape did not close the quick add"
[ "$(count)" = 2 ] || fail "Escape stored something: $(sqlite3 "$data/notice.db" 'SELECT noticeContent FROM INFO;')"
kill -0 "$pid" 2>/dev/null || fail "the helper ended"

# Another helper on this display (another user's folders) cannot hold the same keys.
other_home=$(mktemp -d)
at_exit "rm -rf '$other_home'"
mkdir -m 700 "$other_home/run" "$other_home/user-run"
HOME=$other_home XDG_DATA_HOME=$other_home/data XDG_CONFIG_HOME=$other_home/config XDG_RUNTIME_DIR=$other_home/run \
    TAVRO_USER_RUNTIME_DIR=$other_home/user-run "$bin/TavroHelper" >"$other_home/helper.log" 2>&1 &
track_pid $!
held() { grep -q "Ctrl+Alt+R is held by another program" "$other_home/helper.log"; }
WAIT_TRIES=300 wait_for held || fail "the second helper did not say the keys are held: $(cat "$other_home/helper.log")"

kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end after SIGTERM"
echo "--quick-add started the helper with the quick add, Ctrl+Alt+R opened it over another program, Enter stored and Escape did not"
