#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Under a Wayland session with XWayland, the helper runs on X11 yet the stopwatch it
# starts gets the session's environment as it was: no platform choice leaks into it, and
# the launcher's activation token, which was the helper's own, is not passed on.
set -u
bin=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

# A copy of the helper whose "lapsa" only writes down the environment it was given.
environ="$HOME/lapsa.environ"
app=$(helper_with_recording_stopwatch "$bin" "$environ")
helper="$app/TavroHelper"

start_xvfb 1920x1080x24
window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }

# No compositor answers on this Wayland socket: only XWayland (the Xvfb) can show the helper.
XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=tavro-no-such-wayland XDG_ACTIVATION_TOKEN=launcher-token \
    "$helper" >>"$HOME/child_environment.log" 2>&1 &
pid=$!
track_pid "$pid"
# Under XWayland the panels are parts of the cloud's window, so the cloud is waited for.
WAIT_TRIES=300 wait_for window_of "TavroHelper" ||
    fail "the helper shows no cloud on X11 (log: $(tail -n 5 "$HOME/child_environment.log"))"

# The tool panel's second button, "time", starts the stopwatch.
xdotool mousemove 1882 232 click 1
wait_for test -f "$environ" || fail "\"time\" started no stopwatch"
grep -q '^WAYLAND_DISPLAY=tavro-no-such-wayland$' "$environ" || fail "the stopwatch did not get the session's environment"
if grep '^QT_QPA_PLATFORM=' "$environ"; then fail "the helper's platform choice leaked into the stopwatch"; fi
if grep '^XDG_ACTIVATION_TOKEN=' "$environ"; then fail "the launcher's activation token leaked into the stopwatch"; fi
echo "the helper ran on X11 under a Wayland session and the stopwatch got the session's environment"
