#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper never takes the keyboard by itself: not at its start, not when a pop-up, a
# dialog or a message box closes, not when a second start or its tray icon shows it again
# while another window has the keyboard. A second Enter after answering a pop-up, and an
# Enter held down on it, leave the helper running. A press on its search field still gives
# the field the keyboard. Under openbox on Xvfb, with a tray (the same under sway with
# XWayland: tests/desktop/sway_xwayland_smoke.sh).
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
on_private_bus "$@"
require_test_tools openbox trayer xmessage
# shellcheck source=../support/helper_keyboard.sh
source "$(dirname "$0")/../support/helper_keyboard.sh"

desk=openbox
start_xvfb 1920x1080x24
start_openbox
trayer --edge bottom --align left --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
track_pid $!
# Another program that has the keyboard and does nothing with Enter.
xmessage -buttons "" -geometry +100+100 "another program" 2>/dev/null &
track_pid $!
WAIT_TRIES=300 wait_for xdotool search --onlyvisible --class Xmessage || fail "xmessage shows no window"
other=$(xdotool search --onlyvisible --class Xmessage | head -n 1)
xdotool windowactivate --sync "$other" || true
wait_for focus_on "$other" || fail "xmessage did not get the keyboard"
xdotool mousemove 5 5
start_helper
WAIT_TRIES=300 wait_for shown "TavroHelper tools" || fail "openbox: no tool strip"
focus_on "$other" || fail "openbox: the helper took the keyboard at its start"

answer_with_enter
wait_for focus_on "$other" || fail "openbox: the keyboard did not go back to the other program"

# A second start while another program has the keyboard.
xdotool windowactivate --sync "$other" || true
wait_for focus_on "$other" || fail "xmessage did not get the keyboard back"
timeout 60 "$helper" || fail "openbox: the second start ended with $?"
sleep 0.5
focus_on "$other" || fail "openbox: a second start took the keyboard"
xdotool key Return
sleep 1
alive || fail "openbox: Enter after a second start ended the helper"

# Left alone the cloud hides; the tray's 设置… window has the keyboard when the tray
# icon brings the cloud back, and keeps it.
cloud_hidden() { ! shown TavroHelper; }
WAIT_TRIES=250 wait_for cloud_hidden || fail "openbox: the cloud did not hide"
icon=$(helper_window icon) || fail "openbox: no tray icon"
read -r tx ty tw th < <(window_geometry "$icon")
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 3
sleep 0.5
# From the menu's end: 退出, 关于, 开机启动, 设置….
xdotool key Up Up Up Up Return
WAIT_TRIES=100 wait_for shown 设置 || fail "openbox: the tray's 设置… opened no settings window"
settings=$(shown 设置)
wait_for focus_on "$settings" || xdotool windowactivate --sync "$settings" || true
wait_for focus_on "$settings" || fail "openbox: the settings window has not the keyboard"
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 1
WAIT_TRIES=50 wait_for shown TavroHelper || fail "openbox: the tray icon did not bring the cloud back"
sleep 0.5
focus_on "$settings" || fail "openbox: the cloud took the keyboard from the settings window when it came back"
xdotool key Escape
wait_for bash -c "! xdotool search --onlyvisible --name '^设置\$'" || fail "openbox: Escape did not close the settings window"

# A message box over the new-reminder dialog ("数据为空"), opened from the tool strip.
xdotool mousemove 1882 247 click 1
WAIT_TRIES=100 wait_for shown Dialog || fail "openbox: \"bizhi\" opened no dialog"
dialog=$(shown Dialog)
wait_for focus_on "$dialog" || fail "openbox: the new-reminder dialog has not the keyboard"
xdotool key --delay 50 shift+Tab space
box_shown() { [ -n "$(x_focus)" ] && [ "$(x_focus)" != "$dialog" ]; }
WAIT_TRIES=50 wait_for box_shown || fail "openbox: no message box for an empty reminder"
xdotool key Return
wait_for focus_on "$dialog" || fail "openbox: the message box did not give the keyboard back to the dialog"
xdotool key Escape
WAIT_TRIES=100 wait_for popup_gone || fail "openbox: Escape did not close the dialog"
focus_off_the_cloud || fail "openbox: the keyboard went to the cloud when the dialog closed"
xdotool key Return
sleep 1
alive || fail "openbox: Enter after the dialog and its message box ended the helper"

# The user's press on the search field gives it the keyboard.
search=$(shown "TavroHelper search")
xdotool mousemove 1700 262 click 1
wait_for focus_on "$search" || fail "openbox: a press on the search field did not give it the keyboard"
kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "openbox: the helper did not end after SIGTERM"
echo "the helper took the keyboard only when pressed on, and Enter after a pop-up, a dialog, a message box or a second start left it running"
