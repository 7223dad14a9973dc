# SPDX-License-Identifier: MIT
# Sourced (after xvfb.sh) by the scripts that run the helper on the Wayland desktops people
# have, each headless: KWin with Plasma's tray, GNOME Shell, sway.
# Expects BIN, the folder of the programs. Gives: need_tools, start_kwin,
# xcloud, xcloud_at_start_place, xcloud_kept_above, start_plasma_tray, start_gnome, start_sway, screenshot,
# bright, cloud_shown, dark_pixels, tray_activate, run_helper, said, stop_helper.

# The tests' own programs beside BIN.
BIN_TESTS=$(dirname "$BIN")/tests

# Exits with "skipped" (77) when a desktop's programs are not installed: they are large, and
# only scripts/install-deps.sh --desktops brings them.
need_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || [ -x "$tool" ] || {
            echo "skipped: $(basename "$tool") is not installed (scripts/install-deps.sh --desktops)"
            exit 77
        }
    done
}

# What a desktop puts on the screen, as PNG: KWin's and GNOME Shell's own D-Bus services, grim on sway.
screenshot() {
    case "$DESKTOP" in
    sway) grim "$1" ;;
    *) "$BIN_TESTS/desktop_screenshot" "$DESKTOP" "$1" ;;
    esac
}

# Whether the rectangle X Y W H of a screenshot is bright, as the cloud and its panels are
# (the desktops' backgrounds and the test's windows are dark).
bright() {
    local mean
    mean=$(convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.7) }'
}

# Takes a screenshot into FILE and says whether the cloud's middle is bright there, at its
# start place (1610,150 and 300 x 200, as on X).
cloud_shown() { screenshot "$1" && bright "$1" 1660 200 200 100; }

# How many dark pixels the rectangle X Y W H of a screenshot holds (text is dark).
dark_pixels() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]\n' info:
}

# KWin on a virtual 1920x1080 output, with XWayland; sets WAYLAND_DISPLAY and KWIN_DISPLAY
# (its X display). The binary is copied first: the file capability it is installed with
# cannot be used in a container.
start_kwin() {
    local kwin="$HOME/kwin_wayland" env="$HOME/kwin.env"
    rm -f "$env"
    cp "$(command -v kwin_wayland)" "$kwin"
    printf '#!/bin/sh\nenv > "%s.part" && mv "%s.part" "%s"\n' "$env" "$env" "$env" >"$HOME/kwin-env.sh"
    chmod +x "$HOME/kwin-env.sh"
    DESKTOP=kwin
    export WAYLAND_DISPLAY="tavro-kwin-$$" XDG_SESSION_TYPE=wayland
    KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 "$kwin" --virtual --width 1920 --height 1080 --xwayland \
        --no-lockscreen --socket "$WAYLAND_DISPLAY" "$HOME/kwin-env.sh" >"$HOME/kwin.log" 2>&1 &
    track_pid $!
    WAIT_TRIES=300 wait_for test -s "$env" || fail "KWin did not start: $(tail -n 5 "$HOME/kwin.log")"
    KWIN_DISPLAY=$(sed -n 's/^DISPLAY=//p' "$env")
}

# Plasma's tray (the StatusNotifierItem watcher in kded5, plasmashell as its host), on KWin.
start_plasma_tray() {
    QT_QPA_PLATFORM=wayland "$(kactivitymanagerd_path)" >"$HOME/kactivitymanagerd.log" 2>&1 &
    track_pid $!
    QT_QPA_PLATFORM=wayland kded5 >"$HOME/kded5.log" 2>&1 &
    track_pid $!
    WAIT_TRIES=100 wait_for gdbus call --session --dest org.kde.kded5 --object-path /kded \
        --method org.kde.kded5.loadModule statusnotifierwatcher || fail "kded5 did not load the tray's watcher"
    QT_QPA_PLATFORM=wayland plasmashell >"$HOME/plasmashell.log" 2>&1 &
    track_pid $!
    WAIT_TRIES=300 wait_for tray_host_registered || fail "Plasma's tray did not come up: $(tail -n 5 "$HOME/plasmashell.log")"
}

kactivitymanagerd_path() { command -v kactivitymanagerd || echo /usr/lib/x86_64-linux-gnu/libexec/kactivitymanagerd; }

tray_property() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1" 2>/dev/null
}
tray_host_registered() { tray_property IsStatusNotifierHostRegistered | grep -q true; }

# What a click on the helper's tray icon does: the host calls Activate on the helper's item.
tray_activate() {
    local item service path
    item=$(tray_property RegisteredStatusNotifierItems | grep -o "[^'\"]*/StatusNotifierItem" | head -n 1)
    [ -n "$item" ] || return 1
    service=${item%%/*}
    path=/${item#*/}
    gdbus call --session --dest "$service" --object-path "$path" --method org.kde.StatusNotifierItem.Activate 0 0 \
        >/dev/null
}

# GNOME Shell headless on a virtual 1920x1080 monitor, a private bus standing in for the system
# bus; sets WAYLAND_DISPLAY, and GNOME_DISPLAY and GNOME_XAUTHORITY: the X display it starts
# XWayland on when asked, and the cookie it wants.
start_gnome() {
    local system="$HOME/system-bus" lock
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$system.address" 4>"$system.pid"
    at_exit "kill \$(cat '$system.pid')"
    export DBUS_SYSTEM_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS=$(cat "$system.address")
    DESKTOP=gnome
    export WAYLAND_DISPLAY="tavro-gnome-$$" XDG_SESSION_TYPE=wayland
    gnome-shell --headless --wayland --virtual-monitor 1920x1080 --wayland-display "$WAYLAND_DISPLAY" \
        >"$HOME/gnome-shell.log" 2>&1 &
    local shell=$!
    track_pid "$shell"
    WAIT_TRIES=300 wait_for gdbus introspect --session --dest org.gnome.Shell.Screenshot \
        --object-path /org/gnome/Shell/Screenshot || fail "GNOME Shell did not start: $(tail -n 5 "$HOME/gnome-shell.log")"
    # Mutter takes an X display for XWayland at start, and its lock file holds Mutter's process id.
    for lock in /tmp/.X*-lock; do
        [ "$(tr -dc 0-9 <"$lock")" = "$shell" ] && GNOME_DISPLAY=":$(basename "$lock" | tr -dc 0-9)"
    done
    GNOME_XAUTHORITY=$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1)
    # It starts in its overview, which shows no window that keeps out of the taskbar (the
    # cloud): Escape, through Mutter's remote desktop service, leaves it.
    gjs -c "
        const {Gio, GLib} = imports.gi;
        const call = (path, iface, method, args) => Gio.DBus.session.call_sync('org.gnome.Mutter.RemoteDesktop',
            path, 'org.gnome.Mutter.RemoteDesktop' + iface, method, args, null, Gio.DBusCallFlags.NONE, -1, null);
        const [session] = call('/org/gnome/Mutter/RemoteDesktop', '', 'CreateSession', null).deep_unpack();
        call(session, '.Session', 'Start', null);
        for (const down of [true, false])
            call(session, '.Session', 'NotifyKeyboardKeysym', new GLib.Variant('(ub)', [0xff1b, down]));
        call(session, '.Session', 'Stop', null);" || fail "GNOME Shell took no key to leave its overview"
}

# sway headless on one 1920x1080 output, without XWayland, or with it given "xwayland" (then
# DISPLAY is its X server); sets WAYLAND_DISPLAY (a path) and SWAYSOCK. sway refuses to run as
# root: root's runs give it to nobody, in a folder of its own, short (its sockets' paths are).
start_sway() {
    local dir as=() xwayland=${1:-}
    dir=$(mktemp -d /tmp/tavro-sway.XXXXXX)
    at_exit "rm -rf '$dir'"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    if [ "$xwayland" = xwayland ]; then
        # Its X server lets this user in, and says where it is.
        rm -f "$dir/x-display"
        printf 'output HEADLESS-1 resolution 1920x1080\nxwayland enable\n%s\n' \
            "exec sh -c 'xhost +si:localuser:$(id -un) >/dev/null; echo \$DISPLAY >$dir/x-display'" >"$HOME/sway.config"
    else
        printf 'output HEADLESS-1 resolution 1920x1080\nxwayland disable\n' >"$HOME/sway.config"
    fi
    chmod 644 "$HOME/sway.config"
    DESKTOP=sway
    "${as[@]}" env -u WAYLAND_DISPLAY HOME="$dir" XDG_RUNTIME_DIR="$dir" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$HOME/sway.config" >"$HOME/sway.log" 2>&1 &
    track_pid $!
    WAIT_TRIES=100 wait_for compgen -G "$dir/sway-ipc.*.sock" || fail "sway did not start: $(tail -n 5 "$HOME/sway.log")"
    export SWAYSOCK WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
    SWAYSOCK=$(compgen -G "$dir/sway-ipc.*.sock")
    WAYLAND_DISPLAY=$(compgen -G "$dir/wayland-*" | grep -v lock | head -n 1)
    [ "$xwayland" = xwayland ] || return 0
    WAIT_TRIES=100 wait_for test -s "$dir/x-display" || fail "sway's XWayland did not start: $(tail -n 5 "$HOME/sway.log")"
    export DISPLAY
    DISPLAY=$(cat "$dir/x-display")
}

# Under XWayland, on the X display X_DISPLAY (with the cookie file X_AUTHORITY, if any): the
# cloud's window, whether it stands at its start place, whether it is kept above.
on_x() { DISPLAY=$X_DISPLAY XAUTHORITY=${X_AUTHORITY:-} "$@"; }
xcloud() { on_x helper_window cloud; }
# Each asks for the window anew: the window manager may unmap and map it meanwhile, and an X
# tool given no window waits for a click on one.
xcloud_at_start_place() {
    local w x y
    w=$(xcloud) || return 1
    read -r x y _ _ < <(on_x window_geometry "$w")
    [ "$x,$y" = "1610,150" ]
}
# The window manager says so once it has taken the window up.
xcloud_kept_above() {
    local w
    w=$(xcloud) || return 1
    on_x xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE
}

# The helper, its output in $HELPER_LOG; HELPER_PID.
run_helper() {
    HELPER_LOG="$HOME/helper-$RANDOM.log"
    # As in the Wayland test: without the GL driver, and with the slow unwinder, in a sanitizer build.
    if ldd "$BIN/TavroHelper" | grep -q libasan; then
        export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none ASAN_OPTIONS="${ASAN_OPTIONS:-}:fast_unwind_on_malloc=0"
    fi
    "$@" "$BIN/TavroHelper" >"$HELPER_LOG" 2>&1 &
    HELPER_PID=$!
    track_pid "$HELPER_PID"
}

# How many lines of the helper's output hold the text.
said() { grep -c -- "$1" "$HELPER_LOG"; }

stop_helper() {
    kill -TERM "$HELPER_PID"
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $HELPER_PID" || fail "SIGTERM did not end the helper"
    wait "$HELPER_PID" || fail "the helper ended with $? on SIGTERM: $(tail -n 5 "$HELPER_LOG")"
}
