# SPDX-License-Identifier: MIT
# Sourced after xvfb.sh by the scripts that run the helper in a Wayland session with
# XWayland: start_sway starts a headless sway with XWayland on a virtual output of WxH and
# exports WAYLAND_DISPLAY, DISPLAY (its XWayland) and XDG_SESSION_TYPE. sway refuses to run
# as root, so under root it runs as nobody, and lets root's programs use its X server.

start_sway() {
    local size=${1:-1920x1080} dir user
    command -v sway >/dev/null || fail "sway is missing: run scripts/install-deps.sh --test"
    command -v Xwayland >/dev/null || fail "Xwayland is missing: run scripts/install-deps.sh --test"
    dir=$(mktemp -d "${TMPDIR:-/tmp}/sway.XXXXXX")
    at_exit "rm -rf '$dir'"
    mkdir -m 700 "$dir/run"
    user=$(id -un)
    local run_as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$dir/run"
        chmod 755 "$dir"
        run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    : >"$dir/session" && chmod 666 "$dir/session"
    cat >"$dir/config" <<CONFIG
output HEADLESS-1 resolution $size
xwayland enable
exec sh -c 'xhost +si:localuser:$user >/dev/null; echo "\$DISPLAY \$WAYLAND_DISPLAY" >$dir/session'
CONFIG
    chmod 644 "$dir/config"
    "${run_as[@]}" env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir/run" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$dir/config" >"$dir/sway.log" 2>&1 &
    track_pid $!
    WAIT_TRIES=200 wait_for test -s "$dir/session" || fail "sway did not start: $(tail -n 3 "$dir/sway.log" | tr '\n' ' ')"
    local display wayland
    read -r display wayland <"$dir/session"
    export DISPLAY=$display WAYLAND_DISPLAY=$dir/run/$wayland XDG_SESSION_TYPE=wayland
}
