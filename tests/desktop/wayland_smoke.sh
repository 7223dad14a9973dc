#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper in a Wayland session without X (a headless weston): it runs natively, says
# once on standard error what is unavailable there, answers a second start, and ends
# cleanly on SIGTERM.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

command -v weston >/dev/null || fail "weston is missing: run scripts/install-deps.sh"
[ -n "${XDG_RUNTIME_DIR:-}" ] || fail "no XDG_RUNTIME_DIR for the compositor's socket"
unset DISPLAY QT_QPA_PLATFORM
# Qt's Wayland libraries' own leaks are suppressed by library name, which a frame-pointer
# unwind through them (built without frame pointers) can miss.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
export XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY="tavro-smoke-$$"
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$HOME/weston.log" 2>&1 &
track_pid $!
WAIT_TRIES=100 wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(tail -n 5 "$HOME/weston.log")"

log="$HOME/helper.log"
: >"$log"
"$helper" >"$log" 2>&1 &
pid=$!
track_pid "$pid"
said_once() { [ "$(grep -c 'on Wayland' "$log")" = 1 ]; }
WAIT_TRIES=300 wait_for said_once || fail "the helper did not say what is unavailable on Wayland: $(tail -n 5 "$log")"
grep -q 'could not connect to display\|Could not load the Qt platform plugin' "$log" && fail "the helper asked for X: $(cat "$log")"

# A second start reaches it through its socket and ends at once.
timeout 60 "$helper"
status=$?
[ "$status" -eq 0 ] || fail "the second start ended with $status"
kill -0 "$pid" 2>/dev/null || fail "the first helper is gone: $(tail -n 5 "$log")"
said_once || fail "the notice was said more than once: $(cat "$log")"

kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "SIGTERM did not end the helper"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the helper ended with $status on SIGTERM: $(tail -n 5 "$log")"
echo "the helper ran natively on Wayland, said once what is unavailable, answered a second start and ended cleanly"
