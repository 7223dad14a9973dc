# Sourced by the scripts that run the real programs on a virtual X server.
# Gives: fail, wait_for, start_xvfb [WxHxD], start_compositor, and an EXIT trap that
# ends Xvfb and every process registered with track_pid.

fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits up to about five seconds (or $WAIT_TRIES tenths) for a command to succeed.
wait_for() {
    local tries=${WAIT_TRIES:-50}
    for _ in $(seq "$tries"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

_tracked_pids=()
track_pid() { _tracked_pids+=("$1"); }

_xvfb_cleanup() {
    local pid
    for pid in "${_tracked_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap _xvfb_cleanup EXIT

# Starts Xvfb on the first free display and exports DISPLAY.
start_xvfb() {
    local screen=${1:-1920x1080x24} n display=""
    for n in $(seq 90 250); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || fail "no free X display"
    Xvfb "$display" -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    track_pid $!
    export DISPLAY=$display
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM
    wait_for xdpyinfo || fail "Xvfb did not start on $display"
}

# A compositing manager, so that translucent windows show their soft edges.
start_compositor() {
    picom --backend xrender --no-fading-openclose --shadow-opacity 0 >/dev/null 2>&1 &
    track_pid $!
    wait_for xprop -root _NET_SUPPORTING_WM_CHECK || true
    sleep 0.5
}
