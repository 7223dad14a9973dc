#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on GNOME Shell (headless), which has no layer shell: natively the cloud stays an
# ordinary window and says so once on standard error; under XWayland it is as on X, at the
# right edge and kept above.
set -u
BIN=$1
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
# shellcheck source=../support/wayland_desktops.sh
source "$(dirname "$0")/../support/wayland_desktops.sh"
on_private_bus "$@"
need_tools gnome-shell gjs gdbus xdotool xprop
unset DISPLAY QT_QPA_PLATFORM

start_gnome
run_helper env QT_QPA_PLATFORM=wayland
WAIT_TRIES=300 wait_for grep -q 'on Wayland' "$HELPER_LOG" || fail "the helper did not start: $(tail -n 5 "$HELPER_LOG")"
[ "$(said 'on Wayland')" = 1 ] && [ "$(said 'ordinary window')" = 1 ] ||
    fail "natively on GNOME the helper did not say once that the cloud is an ordinary window: $(cat "$HELPER_LOG")"
sleep 1
screenshot "$HOME/gnome-native.png" || fail "GNOME Shell took no screenshot"
timeout 60 "$BIN/TavroHelper" || fail "the second start ended with $?"
stop_helper

[ -n "${GNOME_DISPLAY:-}" ] || fail "GNOME Shell has no X display for XWayland"
X_DISPLAY=$GNOME_DISPLAY X_AUTHORITY=$GNOME_XAUTHORITY
run_helper env DISPLAY="$GNOME_DISPLAY" XAUTHORITY="$GNOME_XAUTHORITY"
WAIT_TRIES=300 wait_for xcloud || fail "no cloud under XWayland: $(tail -n 5 "$HELPER_LOG")"
wait_for xcloud_at_start_place || fail "under XWayland the cloud is not at the right edge"
wait_for xcloud_kept_above || fail "under XWayland the cloud is not kept above"
WAIT_TRIES=50 wait_for cloud_shown "$HOME/gnome-xwayland.png" ||
    fail "under XWayland the cloud is not seen at the right edge (see $HOME/gnome-xwayland.png)"
stop_helper
echo "on GNOME the cloud was an ordinary window natively and said so once, and stood at the right edge, kept above, under XWayland"
