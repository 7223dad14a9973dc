#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper in a Wayland session on its X server (XWayland, here an Xvfb): that server
# sees no presses over native Wayland windows, so the held button cannot bring the cloud
# back. Without a tray the cloud never hides itself, and says why once on standard error;
# with a tray icon shown it hides after ten idle seconds, and the icon brings it back.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# A bus of its own, without a StatusNotifierItem host: the tray is the XEmbed one.
on_private_bus "$@"
require_test_tools openbox trayer

start_xvfb 1920x1080x24
start_openbox
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=tavro-no-such-wayland
log="$HOME/xwayland_session.log"
cloud_window() {
    for w in $(xdotool search --onlyvisible --name '^TavroHelper$' 2>/dev/null); do
        read -r _ _ width _ < <(window_geometry "$w")
        [ "$width" -gt 64 ] && echo "$w" && return 0
    done
    return 1
}
cloud_hidden() { ! cloud_window; }
start_helper() {
    : >"$log"
    "$helper" >>"$log" 2>&1 &
    pid=$!
    track_pid "$pid"
    WAIT_TRIES=300 wait_for cloud_window || fail "the helper shows no cloud: $(tail -n 5 "$log")"
}
stop_helper() {
    kill -TERM "$pid"
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end on SIGTERM"
}

# No tray: left alone well past ten seconds, the cloud stays.
xdotool mousemove 900 600
start_helper
[ "$(grep -c 'on Wayland' "$log")" = 1 ] || fail "no one-line notice on standard error: $(cat "$log")"
sleep 13
cloud_window >/dev/null || fail "the cloud hid itself with nothing to bring it back"
stop_helper

# A tray: once its icon shows, the cloud hides, and a click on the icon brings it back.
trayer --edge bottom --align left --widthtype request --height 32 --SetDockType true >/dev/null 2>&1 &
track_pid $!
start_helper
WAIT_TRIES=100 wait_for helper_window icon || fail "no tray icon in trayer"
WAIT_TRIES=250 wait_for cloud_hidden || fail "the cloud did not hide with its tray icon shown"
read -r tx ty tw th < <(window_geometry "$(helper_window icon)")
xdotool mousemove $((tx + tw / 2)) $((ty + th / 2)) click 1
WAIT_TRIES=50 wait_for cloud_window || fail "a click on the tray icon did not bring the cloud back"
stop_helper
echo "in a Wayland session the cloud stayed without a tray, said why once, and hid only with a tray icon"
