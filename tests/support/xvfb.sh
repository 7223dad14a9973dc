# SPDX-License-Identifier: MIT
# Sourced by the scripts that run the real programs on a virtual X server.
# Gives: fail, on_private_bus, require_test_tools, wait_for, track_pid, at_exit, start_xvfb [WxHxD] (sets DISPLAY and XVFB_PID), start_compositor,
# start_openbox, window_geometry, helper_window, helper_with_recording_stopwatch, and an EXIT trap that ends every
# process registered with track_pid
# (Xvfb included), then runs the commands registered with at_exit.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the calling script again on the tests' private session bus, unless it runs there
# (TAVRO_TRACE=1 traces the script).
on_private_bus() {
    [ -n "${TAVRO_PRIVATE_BUS:-}" ] && return 0
    TAVRO_PRIVATE_BUS=1 exec bash "$(dirname "${BASH_SOURCE[0]}")/private-bus.sh" bash ${TAVRO_TRACE:+-x} "$0" "$@"
}

# Fails, naming the first of the given programs that is not installed.
require_test_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh --test"
    done
}

# Waits up to about five seconds (or $WAIT_TRIES tenths) for a command to succeed.
wait_for() {
    local tries=${WAIT_TRIES:-50}
    for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

_tracked_pids=()
track_pid() { _tracked_pids+=("$1"); }

_exit_commands=()
at_exit() { _exit_commands+=("$1"); }

_xvfb_cleanup() {
    local pid command
    for pid in "${_tracked_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for command in "${_exit_commands[@]}"; do eval "$command" || true; done
}
trap _xvfb_cleanup EXIT

# Starts Xvfb on a free display and exports DISPLAY. Xvfb picks the display itself
# (-displayfd): it binds the first number whose socket is free, so a display held by a
# server this script cannot see (another user's, another container's) is passed over,
# and runs started together never share one.
start_xvfb() {
    local screen=${1:-1920x1080x24} out pid n=""
    out=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
    at_exit "rm -f '$out' '$out.log'"
    # -noreset: programs are started one after another, and a server that resets when
    # its last client leaves refuses or drops the next one while it does.
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$out" >"$out.log" 2>&1 &
    pid=$!
    track_pid "$pid"
    # The number is written, with a newline, once the server takes connections.
    for _ in $(seq 200); do
        if [ "$(wc -l <"$out")" -ge 1 ]; then n=$(tr -dc '0-9' <"$out"); break; fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$n" ] || fail "Xvfb did not start: $(tail -n 3 "$out.log" | tr '\n' ' ')"
    export DISPLAY=":$n" XVFB_PID=$pid
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 || fail "Xvfb on :$n does not answer"
    # A plain X session, whatever session the tests were started from.
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
}

# A compositing manager, so that translucent windows show their soft edges.
start_compositor() {
    picom --backend xrender --no-fading-openclose --shadow-opacity 0 >/dev/null 2>&1 &
    track_pid $!
    wait_for xprop -root _NET_SUPPORTING_WM_CHECK || true
    sleep 0.5
}

# The openbox window manager, once it handles requests. Openbox announces itself on the
# root window before its event loop runs, and a window mapped in between can wait
# unmanaged (and unmapped) until some later event wakes it; its startup command runs
# when it is ready.
start_openbox() {
    local ready
    ready=$(mktemp -u "${TMPDIR:-/tmp}/openbox-ready.XXXXXX")
    openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
    track_pid $!
    at_exit "rm -f $ready"
    WAIT_TRIES=300 wait_for test -e "$ready" || fail "openbox did not start"
}

# "X Y WIDTH HEIGHT" of a window on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# TavroHelper's shown window of that kind, icon (its tray icon) or cloud: the tray icon bears
# the helper's name as the cloud does (though not as WM_NAME, so a search by name misses it),
# and is told apart by its size. Fails while there is none.
helper_window() {
    local w width height
    for w in $(xdotool search --class TavroHelper 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = TavroHelper ] || continue
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
        read -r _ _ width height < <(window_geometry "$w")
        if [ "$1" = icon ] && [ "$width" -le 64 ] && [ "$height" -le 64 ]; then echo "$w" && return 0; fi
        if [ "$1" = cloud ] && [ "$width" -gt 64 ]; then echo "$w" && return 0; fi
    done
    return 1
}

# A copy of the helper from BIN in a scratch folder, whose "lapsa" only writes down the
# environment it was given, into ENVIRON; prints the copy's folder.
helper_with_recording_stopwatch() {
    local bin=$1 environ=$2 app
    app=$(mktemp -d)
    at_exit "rm -rf '$app'"
    cp "$bin/TavroHelper" "$app/"
    cp -r "$bin/skin" "$app/"
    rm -f "$environ"
    printf '#!/bin/sh\nenv > "%s.part" && mv "%s.part" "%s"\n' "$environ" "$environ" "$environ" >"$app/lapsa"
    chmod +x "$app/lapsa"
    echo "$app"
}
