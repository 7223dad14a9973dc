#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on KWin (headless) with Plasma's tray. Natively the cloud is a layer surface at
# the right edge above a window as large as the screen; a tray that comes up after the
# helper is taken up, the cloud then hides after ten idle seconds and the tray icon brings it
# back. Under XWayland it is as on X: at the right edge, kept above, hiding with the tray.
set -u
BIN=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=../support/wayland_desktops.sh
source "$(dirname "$0")/../support/wayland_desktops.sh"
on_private_bus "$@"
need_tools kwin_wayland plasmashell kded5 "$(kactivitymanagerd_path)" weston-fullscreen gdbus convert xdotool xprop
unset DISPLAY QT_QPA_PLATFORM

start_kwin
weston-fullscreen -w 1920 -h 1080 >"$HOME/weston-fullscreen.log" 2>&1 &
track_pid $!
sleep 1

# Natively, before any tray: said once, and the cloud does not hide itself.
run_helper env QT_QPA_PLATFORM=wayland
WAIT_TRIES=300 wait_for grep -q 'on Wayland' "$HELPER_LOG" || fail "the helper did not start: $(tail -n 5 "$HELPER_LOG")"
[ "$(said 'ordinary window')" = 0 ] || fail "the cloud is an ordinary window on KWin: $(cat "$HELPER_LOG")"
[ "$(said 'tray')" = 0 ] || fail "the notice names a tray that is not there: $(cat "$HELPER_LOG")"
WAIT_TRIES=50 wait_for cloud_shown "$HOME/kwin-native.png" ||
    fail "the cloud is not at the right edge above the window (see $HOME/kwin-native.png)"

# Plasma's tray comes up: the helper takes it up and says so, then hides after ten idle seconds.
start_plasma_tray
WAIT_TRIES=100 wait_for grep -q 'a tray came up' "$HELPER_LOG" || fail "the late tray was not taken up: $(cat "$HELPER_LOG")"
hidden() { ! cloud_shown "$1"; }
WAIT_TRIES=150 wait_for hidden "$HOME/kwin-native-hidden.png" || fail "the cloud did not hide with Plasma's tray shown"
tray_activate || fail "the helper's icon is not in Plasma's tray: $(tray_property RegisteredStatusNotifierItems)"
WAIT_TRIES=50 wait_for cloud_shown "$HOME/kwin-native-back.png" || fail "the tray icon did not bring the cloud back"
stop_helper

# Under XWayland, with the tray there from the start.
X_DISPLAY=$KWIN_DISPLAY
run_helper env DISPLAY="$KWIN_DISPLAY"
WAIT_TRIES=300 wait_for xcloud || fail "no cloud under XWayland: $(tail -n 5 "$HELPER_LOG")"
# Said as the desktop takes the cloud up, just after it shows.
WAIT_TRIES=100 wait_for grep -q 'tray icon is shown' "$HELPER_LOG" || fail "the notice does not name the tray: $(cat "$HELPER_LOG")"
wait_for xcloud_at_start_place || fail "under XWayland the cloud is not at the right edge"
wait_for xcloud_kept_above || fail "under XWayland the cloud is not kept above"
WAIT_TRIES=50 wait_for cloud_shown "$HOME/kwin-xwayland.png" ||
    fail "under XWayland the cloud is not at the right edge above the window (see $HOME/kwin-xwayland.png)"
xcloud_hidden() { ! xcloud; }
WAIT_TRIES=150 wait_for xcloud_hidden ||
    fail "under XWayland the cloud did not hide with Plasma's tray shown"
tray_activate || fail "the helper's icon is not in Plasma's tray under XWayland"
WAIT_TRIES=50 wait_for xcloud || fail "under XWayland the tray icon did not bring the cloud back"
stop_helper
echo "on KWin the cloud stood at the right edge above a window, took up a late tray, hid with it and came back by it, natively and under XWayland"
