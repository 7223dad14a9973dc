#!/usr/bin/env bash
# lapsa on a real X server: its window stands at the top-left, stays on top, shows red
# digits, and each click on "重置" logs a lap to time.txt in its working folder,
# the first one replacing what an earlier run left.
set -euo pipefail
bin=${1:?bin folder}
work=$(mktemp -d)
xvfb="" lapsa=""
cleanup() {
    [ -n "$lapsa" ] && kill "$lapsa" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to five seconds for a command to succeed.
wait_for() {
    for _ in $(seq 50); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

for n in $(seq 120 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || fail "no free display"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
wait_for xdpyinfo || fail "Xvfb did not start"

cd "$work"
printf '2016/05/04 13:07:42-0815\tlast time is 00:03:12 \r\n' > time.txt
"$bin/lapsa" >"$work/lapsa.log" 2>&1 &
lapsa=$!
wait_for xdotool search --onlyvisible --name '^lapsa$' || fail "no lapsa window"
win=$(xdotool search --onlyvisible --name '^lapsa$' | head -1)

# No window manager here, so the outer size is the window's own.
geometry=$(xwininfo -id "$win")
grep -q 'Absolute upper-left X:  0$' <<<"$geometry" || fail "not at the left edge"
grep -q 'Absolute upper-left Y:  0$' <<<"$geometry" || fail "not at the top edge"
grep -q 'Width: 555$' <<<"$geometry" || fail "width is not 555"
grep -q 'Height: 220$' <<<"$geometry" || fail "height is not 220"
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not on top"

# The digits band: red on white, unlike the grey around it.
sleep 0.5
import -window root -crop 555x80+0+25 +repage "$work/band.png"
redness=$(convert "$work/band.png" -format '%[fx:mean.r-mean.g]' info:)
awk -v r="$redness" 'BEGIN { exit !(r > 0.1) }' || fail "no red digits (red minus green: $redness)"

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
lapsa=""
echo "lapsa smoke test passed"
