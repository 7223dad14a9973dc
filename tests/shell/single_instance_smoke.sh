#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper started twice on a real X server leaves one running instance; the
# second ends at once without a window, and the first ends cleanly on Escape.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

start_xvfb 1920x1080x24

# The pids owning visible windows of the helper, one per line.
window_pids() {
  for w in $(xdotool search --onlyvisible --class TavroHelper 2>/dev/null); do
    xdotool getwindowpid "$w" 2>/dev/null
  done | sort -u
}
first_shows_alone() { [ "$(window_pids)" = "$first" ]; }

"$helper" &
first=$!
track_pid "$first"
WAIT_TRIES=300 wait_for first_shows_alone || fail "the first instance shows no window (pids: $(window_pids))"
# A visit over the cloud keeps it shown however slowly the rest goes; left alone it
# would hide after ten seconds.
xdotool mousemove 1760 200

# With the launcher entry shipped beside it, the first start installs it for the user.
if [ -f "$bin/skin/TavroHelper.desktop" ]; then
  installed="${XDG_DATA_HOME:-$HOME/.local/share}/applications/io.github.tavro.TavroHelper.desktop"
  desktop-file-validate "$installed" || fail "no valid launcher entry at $installed"
  grep -q '^Exec="/.*/TavroHelper"$' "$installed" || fail "the launcher entry does not start the program: $(grep '^Exec' "$installed")"
fi

timeout 60 "$helper"
status=$?
[ "$status" -eq 0 ] || fail "the second instance ended with $status"
kill -0 "$first" 2>/dev/null || fail "the first instance is gone"
first_shows_alone || fail "windows of other instances: $(window_pids)"

import -window root "$HOME/single_instance.png" 2>/dev/null

# The cloud itself; its panels have titles of their own.
window=$(xdotool search --onlyvisible --pid "$first" --name '^TavroHelper$' | head -n 1)
xdotool windowfocus --sync "$window" key Escape
WAIT_TRIES=300 wait_for bash -c "! kill -0 $first" || fail "Escape did not end the first instance"
wait "$first"
status=$?
[ "$status" -eq 0 ] || fail "the first instance ended with $status"
echo "one instance ran; the second ended at once; Escape ended the first cleanly"
