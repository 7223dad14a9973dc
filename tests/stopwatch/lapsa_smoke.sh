#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lapsa on a real X server: its window stands at the top-left, stays on top, shows red
# digits, and each click on "重置" logs a lap to time.txt in its working folder,
# the first one replacing what an earlier run left.
set -euo pipefail
bin=${1:?bin folder}
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
work=$(mktemp -d)
at_exit "rm -rf '$work'"

start_xvfb 1920x1080x24

cd "$work"
printf '2016/05/04 13:07:42-0815\tlast time is 00:03:12 \r\n' > time.txt
"$bin/lapsa" >"$work/lapsa.log" 2>&1 &
lapsa=$!
track_pid "$lapsa"
wait_for xdotool search --onlyvisible --name '^lapsa$' || fail "no lapsa window"
win=$(xdotool search --onlyvisible --name '^lapsa$' | head -1)

# No window manager here, so the outer size is the window's own.
[ "$(window_geometry "$win")" = "0 0 555 220" ] || fail "not 555 x 220 at the top-left: $(window_geometry "$win")"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not on top"

# The digits band: red on white, unlike the grey around it (once the first frame is painted).
red_digits() {
    import -window root -crop 555x80+0+25 +repage "$work/band.png" &&
        redness=$(convert "$work/band.png" -format '%[fx:mean.r-mean.g]' info:) &&
        awk -v r="$redness" 'BEGIN { exit !(r > 0.1) }'
}
redness=
WAIT_TRIES=100 wait_for red_digits || fail "no red digits (red minus green: $redness)"

line="^[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}-[0-9]{4}"$'\t'"last time is 00:00:0[0-9] "$'\r'"\$"
two_lines() { [ "$(wc -l < time.txt)" -eq 2 ]; }

sleep 1
xdotool mousemove 277 145 click 1
wait_for grep -q 'last time is 00:00:0[1-9]' time.txt || fail "no lap logged: $(cat -A time.txt)"
[ "$(wc -l < time.txt)" -eq 1 ] || fail "the earlier run was kept: $(cat -A time.txt)"
grep -Eq "$line" time.txt || fail "bad line: $(cat -A time.txt)"

xdotool click 1
wait_for two_lines || fail "second lap not appended: $(cat -A time.txt)"
[ "$(grep -Ec "$line" time.txt)" -eq 2 ] || fail "bad lines: $(cat -A time.txt)"

# Closing the window ends the program.
# The key release may find the window already gone, which xdotool reports as an error.
xdotool key --window "$win" Escape 2>/dev/null || true
wait_for bash -c "! kill -0 $lapsa" || fail "Escape did not close lapsa"
wait "$lapsa" || fail "lapsa exited with $?"
echo "lapsa smoke test passed"
