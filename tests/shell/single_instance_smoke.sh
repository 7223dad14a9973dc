#!/usr/bin/env bash
# TavroHelper started twice on a real X server leaves one running instance; the
# second ends at once without a window, and the first ends cleanly on Escape.
set -u
bin=$1
helper="$bin/TavroHelper"
fail() { echo "FAIL: $*" >&2; exit 1; }

display=""
for n in $(seq 91 250); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display"

xvfb_pid=""; first=""
cleanup() {
  [ -n "$first" ] && kill "$first" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo -display "$display" >/dev/null 2>&1 || fail "Xvfb did not start on $display"

export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The pids owning visible windows of the helper, one per line.
window_pids() {
  for w in $(xdotool search --onlyvisible --class TavroHelper 2>/dev/null); do
    xdotool getwindowpid "$w" 2>/dev/null
  done | sort -u
}

"$helper" &
first=$!
for _ in $(seq 300); do [ -n "$(window_pids)" ] && break; sleep 0.1; done
[ "$(window_pids)" = "$first" ] || fail "the first instance shows no window (pids: $(window_pids))"

# With the launcher entry shipped beside it, the first start installs it for the user.
if [ -f "$bin/skin/TavroHelper.desktop" ]; then
  installed="${XDG_DATA_HOME:-$HOME/.local/share}/applications/TavroHelper.desktop"
  desktop-file-validate "$installed" || fail "no valid launcher entry at $installed"
  grep -q '^Exec="/.*/TavroHelper"$' "$installed" || fail "the launcher entry does not start the program: $(grep '^Exec' "$installed")"
fi

timeout 60 "$helper"
status=$?
[ "$status" -eq 0 ] || fail "the second instance ended with $status"
kill -0 "$first" 2>/dev/null || fail "the first instance is gone"
[ "$(window_pids)" = "$first" ] || fail "windows of other instances: $(window_pids)"

import -display "$display" -window root "$HOME/single_instance.png" 2>/dev/null

# The cloud itself; its panels have titles of their own.
window=$(xdotool search --onlyvisible --pid "$first" --name '^TavroHelper$' | head -n 1)
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 300); do kill -0 "$first" 2>/dev/null || break; sleep 0.1; done
kill -0 "$first" 2>/dev/null && fail "Escape did not end the first instance"
wait "$first"
status=$?
first=""
[ "$status" -eq 0 ] || fail "the first instance ended with $status"
echo "one instance ran; the second ended at once; Escape ended the first cleanly"
