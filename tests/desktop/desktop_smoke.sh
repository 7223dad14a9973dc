#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on a desktop: Xvfb with the openbox window manager, a tray (trayer) and a
# notification server that records what reaches it, on a private session bus. A due
# reminder produces one notification with its text while its pop-up takes the keyboard;
# the notification's action brings the pop-up back to the front, and its "later" action
# answers the pop-up; a second start shows a hidden cloud; the tray's repeat window makes a
# weekly reminder; the tray menu's quit ends the helper like its close button.
set -u
bin=$1
helper="$bin/TavroHelper"
recorder="$bin/../tests/notification_recorder"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
on_private_bus "$@"
require_test_tools openbox trayer xmessage dbus-send

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data"
log="$HOME/notifications.log"
rm -f "$log"
: >"$log"
# No entry from an earlier run may decide the tray's check mark, and this start is the first.
rm -f "${XDG_CONFIG_HOME:-$HOME/.config}/autostart/TavroHelper.desktop"
rm -f "${XDG_CONFIG_HOME:-$HOME/.config}/tavro/TavroHelper.conf"

start_xvfb 1920x1080x24
start_openbox
trayer --edge bottom --align left --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
track_pid $!
"$recorder" "$log" &
track_pid $!
server_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'boolean true'
}
WAIT_TRIES=300 wait_for server_up || fail "the notification recorder did not start"

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The reminders' notifications (urgent), apart from the first start's word on the ways back.
reminder_notes() { grep '^notify ' "$log" | grep ' urgency=2 '; }
notifications() { reminder_notes | wc -l; }
ways_back_notes() { grep '^notify .*云朵过十秒会自己隐藏' "$log"; }

# Another program has the keyboard when the reminder comes due.
xmessage -geometry +100+100 "another program" 2>/dev/null &
track_pid $!
WAIT_TRIES=300 wait_for xdotool search --onlyvisible --class Xmessage || fail "xmessage shows no window"
other=$(xdotool search --onlyvisible --class Xmessage | head -n 1)
xdotool mousemove 5 5

"$helper" >>"$HOME/helper.log" 2>&1 &
pid=$!
track_pid "$pid"
WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "the helper shows no tool panel"
# The very first start says how the cloud comes back, the tray's icon among the ways.
WAIT_TRIES=100 wait_for ways_back_notes || fail "the first start said nothing of the ways back"
# (Its body is lines of their own in the log.)
for part in 按住鼠标左键 托盘 再启动一次; do
    grep -q "$part" "$log" || fail "the first start's word lacks \"$part\": $(cat "$log")"
done
xdotool windowactivate --sync "$other" || true
WAIT_TRIES=50 wait_for active_is "$other" || fail "xmessage did not get the focus"

# Markup characters are text; servers that read markup must show them as typed.
text='due <a & b>'
now=$(date +%s)
sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
  VALUES (0,$((now - 600)),$((now - 5)),300,'$text');" || fail "could not add a due reminder"

WAIT_TRIES=100 wait_for window_of "Dialog" || fail "no pop-up for the due reminder"
popup=$(window_of "Dialog")
WAIT_TRIES=50 wait_for active_is "$popup" ||
    fail "the pop-up did not take the keyboard under openbox (active: $(xdotool getactivewindow))"
WAIT_TRIES=50 wait_for reminder_notes || fail "no notification arrived"
line=$(reminder_notes)
for part in "app=TavroHelper " "summary=提醒：" " 到期 body=due &lt;a &amp; b&gt; " \
    "actions=default|显示提醒|finish|完成任务|snooze:10m|10 分钟后|snooze:1h|1 小时后|snooze:tomorrow-9|明天 9:00 " \
    "urgency=2 " "sound=alarm-clock-elapsed " "entry=io.github.tavro.TavroHelper "; do
    case "$line" in *"$part"*) ;; *) fail "the notification lacks \"$part\": $line" ;; esac
done
id=$(reminder_notes | sed -n 's/^notify id=\([0-9]*\) .*/\1/p')

# The user turns to the other program; the notification's action brings the pop-up back.
xdotool windowactivate --sync "$other" || true
WAIT_TRIES=50 wait_for active_is "$other" || fail "xmessage did not get the focus back"
dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.freedesktop.Notifications.InvokeAction uint32:"$id" string:default
WAIT_TRIES=50 wait_for active_is "$popup" || fail "the notification's action did not bring the pop-up to the front"

# Escape reaches the pop-up, not the cloud: the reminder carries on and the helper runs.
xdotool key Escape
popup_gone() { ! window_of "Dialog"; }
WAIT_TRIES=100 wait_for popup_gone || fail "Escape did not answer the pop-up"
WAIT_TRIES=50 wait_for grep -q "^close id=$id\$" "$log" || fail "the notification stayed after the answer"
kill -0 "$pid" 2>/dev/null || fail "Escape ended the helper"
due=$(sqlite3 "$data/notice.db" "SELECT noticeTime FROM INFO WHERE noticeContent = '$text';")
[ "$due" -gt "$now" ] || fail "the reminder was not carried on (due $due, now $now)"
[ "$(notifications)" = 1 ] || fail "$(notifications) notifications for one due reminder"

# Another comes due; its notification's "1 小时后" answers the pop-up, which goes, and the
# reminder is due an hour later.
now=$(date +%s)
sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
  VALUES (0,$((now - 600)),$((now - 5)),300,'later');" || fail "could not add a second due reminder"
WAIT_TRIES=100 wait_for window_of "Dialog" || fail "no pop-up for the second due reminder"
WAIT_TRIES=50 wait_for test "$(notifications)" = 2 || fail "no notification for the second due reminder"
id=$(sed -n 's/^notify id=\([0-9]*\) .*body=later .*/\1/p' "$log")
dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
    org.freedesktop.Notifications.InvokeAction uint32:"$id" string:snooze:1h
WAIT_TRIES=100 wait_for popup_gone || fail "the notification's action did not answer the pop-up"
due=$(sqlite3 "$data/notice.db" "SELECT noticeTime FROM INFO WHERE noticeContent = 'later';")
[ "$due" -ge $((now + 3600)) ] && [ "$due" -le $(($(date +%s) + 3600)) ] || fail "not due an hour later (due $due, now $now)"
WAIT_TRIES=50 wait_for grep -q "^close id=$id\$" "$log" || fail "the answered notification stayed"

# Left alone, the cloud hides; a second start brings it back and ends with status 0.
cloud_hidden() { ! helper_window cloud; }
WAIT_TRIES=250 wait_for cloud_hidden || fail "the cloud did not hide after ten idle seconds"
timeout 60 "$helper"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
WAIT_TRIES=50 wait_for helper_window cloud || fail "a second start did not show the hidden cloud"
window_of "TavroHelper search" >/dev/null && window_of "TavroHelper tools" >/dev/null ||
    fail "the panels did not come back with the cloud"
[ "$(ways_back_notes | wc -l)" = 1 ] || fail "the ways back were said again: $(ways_back_notes)"

# The tray icon: a left click shows the hidden cloud again.
WAIT_TRIES=100 wait_for helper_window icon || fail "no tray icon in trayer"
read -r tx ty tw th < <(window_geometry "$(helper_window icon)")
WAIT_TRIES=250 wait_for cloud_hidden || fail "the cloud did not hide again"
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 1
WAIT_TRIES=50 wait_for helper_window cloud || fail "a left click on the tray icon did not show the cloud"

# Its third entry, 新建重复提醒…, opens the repeat window: from the keyboard, a reminder every
# week on the start date's weekday, which tavro then lists with its rule.
shown_windows() { xdotool search --onlyvisible --class TavroHelper 2>/dev/null | wc -l; }
before=$(shown_windows)
menu_open() { [ "$(shown_windows)" -gt "$before" ]; }
xdotool click 3
WAIT_TRIES=50 wait_for menu_open || fail "a right click on the tray icon opened no menu"
xdotool key Down Down Down Return
WAIT_TRIES=100 wait_for window_of "新建重复提醒" || fail "the tray's 新建重复提醒… opened no repeat window"
repeat=$(window_of "新建重复提醒")
WAIT_TRIES=50 wait_for active_is "$repeat" || xdotool windowactivate --sync "$repeat" || true
xdotool type --delay 20 "weekly standup"
xdotool key Tab Down Down Return  # the text, then 重复: 每天 -> 工作日 -> 每周; Enter is OK
repeat_gone() { ! window_of "新建重复提醒"; }
WAIT_TRIES=100 wait_for repeat_gone || fail "the repeat window did not take the weekly reminder"
listed=$("$bin/tavro" list 2>&1)
grep -q $'\tweekly standup\tFREQ=WEEKLY;BYDAY=[A-Z][A-Z]$' <<<"$listed" ||
    fail "tavro does not list the weekly reminder with its rule: $listed"

# Its menu's last entry is quit, which ends the helper as "close" does.
before=$(shown_windows)
xdotool click 3
WAIT_TRIES=50 wait_for menu_open || fail "a right click on the tray icon opened no menu"
xdotool key Up Return
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the tray's quit did not end the helper"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the helper ended with $status after the tray's quit"
echo "a due reminder notified once and took the keyboard; the action raised it; a second start and the tray worked"
