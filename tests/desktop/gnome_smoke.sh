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
xcloud() {
    for w in $(DISPLAY=$GNOME_DISPLAY XAUTHORITY=$GNOME_XAUTHORITY xdotool search --onlyvisible --name '^TavroHelper$' 2>/dev/null); do
        read -r _ _ width _ < <(DISPLAY=$GNOME_DISPLAY XAUTHORITY=$GNOME_XAUTHORITY window_geometry "$w")
        [ "$width" -gt 64 ] && echo "$w" && return 0
    done
    return 1
}
run_helper env DISPLAY="$GNOME_DISPLAY" XAUTHORITY="$GNOME_XAUTHORITY"
WAIT_TRIES=300 wait_for xcloud || fail "no cloud under XWayland: $(tail -n 5 "$HELPER_LOG")"
read -r x y _ _ < <(DISPLAY=$GNOME_DISPLAY XAUTHORITY=$GNOME_XAUTHORITY window_geometry "$(xcloud)")
[ "$x,$y" = "1610,150" ] || fail "under XWayland the cloud stands at $x,$y, not at the right edge"
DISPLAY=$GNOME_DISPLAY XAUTHORITY=$GNOME_XAUTHORITY xprop -id "$(xcloud)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the cloud is not kept above"
WAIT_TRIES=50 wait_for cloud_shown "$HOME/gnome-xwayland.png" ||
    fail "under XWayland the cloud is not seen at the right edge (see $HOME/gnome-xwayland.png)"
stop_helper
echo "on GNOME the cloud was an ordinary window natively and said so once, and stood at the right edge, kept above, under XWayland"
