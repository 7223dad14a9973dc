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

require_test_tools weston
[ -n "${XDG_RUNTIME_DIR:-}" ] || fail "no XDG_RUNTIME_DIR for the compositor's socket"
unset DISPLAY QT_QPA_PLATFORM
export XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY="tavro-smoke-$$"
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 >"$HOME/weston.log" 2>&1 &
track_pid $!
WAIT_TRIES=100 wait_for test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(tail -n 5 "$HOME/weston.log")"

# Qt loads the GL driver for Wayland-EGL, which the helper never draws with; in a sanitizer
# build the leak check at exit sees the driver's own allocations after it is unloaded, when
# no suppression can name it any more. The helper is tested without it there.
if ldd "$helper" | grep -q libasan; then export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none; fi
log="$HOME/helper.log"
: >"$log"
# In a sanitizer build: Qt's Wayland plugin leaves a little at exit through frames without
# frame pointers, and only the slow unwinder traces it to that library, which the leak
# suppressions name.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0"
"$helper" >"$log" 2>&1 &
pid=$!
track_pid "$pid"
said_once() { [ "$(grep -c 'on Wayland' "$log")" = 1 ]; }
WAIT_TRIES=300 wait_for said_once || fail "the helper did not say what is unavailable on Wayland: $(tail -n 5 "$log")"
grep -q 'could not connect to display\|Could not load the Qt platform plugin' "$log" && fail "the helper asked for X: $(cat "$log")"
# weston has no tray: the notice names only the second start.
grep 'on Wayland' "$log" | grep -q tray && fail "the notice names a tray weston does not have: $(grep 'on Wayland' "$log")"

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
