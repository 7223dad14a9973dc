#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader reads, through AT-SPI on a private session bus, of the real programs
# under openbox with a tray: the repeat window's and 设置's combo boxes by their labels (not
# their values), the shortcut field by its label, lapsa's running time as a label that goes
# on; and the task list sorted by header clicks and narrowed by Ctrl+F as a user does it
# with the pointer and the keys, read row by row.
set -u
bin=$1
here=$(dirname "$0")
# shellcheck source=../support/xvfb.sh
source "$here/../support/xvfb.sh"
on_private_bus "$@"
read_atspi() { /usr/bin/python3 "$here/atspi_read.py" "$@"; }

launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || fail "at-spi-bus-launcher is missing: run scripts/install-deps.sh --test"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing: run scripts/install-deps.sh --test"
data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data" "${XDG_CONFIG_HOME:-$HOME/.config}/tavro"
export TZ=UTC QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

start_xvfb 1920x1080x24
start_openbox
trayer --edge bottom --align left --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
track_pid $!
"$launcher" --launch-immediately >"$HOME/atspi.log" 2>&1 &
track_pid $!
wait_for dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
    fail "the accessibility bus did not start: $(cat "$HOME/atspi.log")"

"$bin/tavro" add "b 交周报" --at "2030-01-02 09:00" >/dev/null || fail "tavro add failed"
"$bin/tavro" add "c 喝水" --at "2029-12-31 23:00" >/dev/null
"$bin/tavro" add "a 站会" --at "2030-01-10 08:00" >/dev/null
"$bin/TavroHelper" >>"$HOME/helper.log" 2>&1 &
pid=$!
track_pid "$pid"
visible() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
WAIT_TRIES=300 wait_for visible "TavroHelper tools" || fail "the helper shows no tool strip"
xdotool mousemove 1700 170

WAIT_TRIES=100 wait_for helper_window icon || fail "no tray icon"
read -r tx ty tw th < <(window_geometry "$(helper_window icon)")
tray_entry() {
    local before
    before=$(xdotool search --onlyvisible --class TavroHelper | wc -l)
    xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 3
    WAIT_TRIES=50 wait_for test "$(xdotool search --onlyvisible --class TavroHelper | wc -l)" -gt "$before" ||
        fail "the tray icon opened no menu"
    xdotool key "$@" Return
}
tree() { read_atspi tree TavroHelper | cut -f2,3; }
has() { grep -qxF "$1" <<<"$2" || fail "$3: a screen reader does not find \"$1\" in: $(tr '\n' '|' <<<"$2")"; }
lacks() { grep -qxF "$1" <<<"$2" && fail "$3: a screen reader reads \"$1\""; return 0; }

# The repeat window, third entry of the tray's menu.
tray_entry Down Down Down
WAIT_TRIES=100 wait_for visible "新建重复提醒" || fail "no repeat window"
sleep 0.5
shown=$(tree)
for name in 重复 结束 提醒频率; do has "combo box	$name" "$shown" "the repeat window"; done
lacks "combo box	每天" "$shown" "the repeat window's 重复"
lacks "combo box	5分钟" "$shown" "the repeat window's 提醒频率"
xdotool key Escape
WAIT_TRIES=50 wait_for bash -c "! xdotool search --onlyvisible --name '^新建重复提醒\$'" || fail "the repeat window stayed"

# 设置…, four entries up from the end of the menu.
tray_entry Up Up Up Up
WAIT_TRIES=100 wait_for visible "设置" || fail "no settings window"
sleep 0.5
shown=$(tree)
has "combo box	铃声" "$shown" "设置"
has "combo box	托盘新建提醒的频率" "$shown" "设置"
has "text	快速添加的快捷键" "$shown" "设置"
lacks "combo box	闹钟" "$shown" "设置's 铃声"
xdotool key Escape

# The task list, from the tray; its rows as a screen reader reads them (the text column).
tray_entry Down Down Down Down Down
WAIT_TRIES=100 wait_for visible "任务列表" || fail "no task list"
list=$(visible "任务列表")
sleep 0.5
rows() { read_atspi table TavroHelper | cut -f4 | tr '\n' '|'; }
rows_are() { [ "$(rows)" = "$1" ]; }
[ "$(rows)" = "b 交周报|c 喝水|a 站会|" ] || fail "the task list is not in the store's order: $(rows)"
read -r lx ly _ _ < <(window_geometry "$list")
# The header of 下次提醒时间, the second column (the first is 130 pixels wide).
xdotool mousemove $((lx + 180)) $((ly + 8)) click 1
wait_for rows_are "c 喝水|b 交周报|a 站会|" || fail "a click on 下次提醒时间 did not sort by it: $(rows)"
sleep 0.6  # not a double click
xdotool click 1
wait_for rows_are "a 站会|b 交周报|c 喝水|" || fail "a second click did not reverse the order: $(rows)"
xdotool key ctrl+f
xdotool type --delay 30 "2030-01"
wait_for rows_are "a 站会|b 交周报|" || fail "Ctrl+F and the due date did not narrow the rows: $(rows)"
xdotool key Escape
wait_for rows_are "a 站会|b 交周报|c 喝水|" || fail "Escape did not clear the filter: $(rows)"
visible "任务列表" >/dev/null || fail "the first Escape closed the task list"
xdotool key Escape
WAIT_TRIES=50 wait_for bash -c "! xdotool search --onlyvisible --name '^任务列表\$'" || fail "a second Escape did not close the list"

# lapsa: its running time is a label that goes on.
(cd "$HOME" && exec "$bin/lapsa") >>"$HOME/lapsa.log" 2>&1 &
track_pid $!
WAIT_TRIES=100 wait_for visible lapsa || fail "lapsa shows no window"
lap() { read_atspi tree lapsa | awk -F'\t' '$2 == "label" && $4 == "这一圈的用时" { print $3 }'; }
WAIT_TRIES=50 wait_for lap || fail "lapsa's running time is not read: $(read_atspi tree lapsa | tr '\n' '|')"
first=$(lap)
[[ "$first" =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "lapsa's time reads \"$first\""
WAIT_TRIES=40 wait_for bash -c "[ \"\$(/usr/bin/python3 '$here/atspi_read.py' tree lapsa | grep -c '	label	$first	')\" = 0 ]" ||
    fail "lapsa's read time stays at $first"

kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end after SIGTERM"
echo "combo boxes read by their labels, lapsa's time read as it runs, the task list sorted and filtered"
