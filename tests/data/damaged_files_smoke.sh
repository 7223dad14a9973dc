#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper on a real X server with its data in bad shape: the settings lock file
# cannot be used, the settings file is a folder or nested past the reader's limit, and
# the data folder and store were left open to others. Each time the helper shows its
# panels, "close" ends it with status 0, and nothing the user had is lost.
set -u
bin=$1
helper="$bin/TavroHelper"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
config="$data/config.db"
log="$HOME/damaged_files.log"
start_xvfb 1920x1080x24

# The settings lock file: the path with '/' and ':' as '_', its last 30 characters.
lock_name=${config//[\/:]/_}
lock_file="$XDG_RUNTIME_DIR/${lock_name: -30}"

window_of() { xdotool search --onlyvisible --name "^$1\$" | head -n 1 | grep .; }
mode_of() { stat -c %a "$1"; }

# Starts the helper, waits for its tool panel, closes it by "close" and checks its end.
run_and_close() {
    : >"$log"
    "$helper" >>"$log" 2>&1 &
    local pid=$!
    track_pid "$pid"
    # The pointer over the cloud keeps it shown however slowly the start goes.
    xdotool mousemove 1760 200
    WAIT_TRIES=300 wait_for window_of "TavroHelper tools" || fail "$1: no tool panel (log: $(tail -n 5 "$log"))"
    xdotool mousemove 1882 217 click 1
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "$1: \"close\" did not end the helper"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "$1: the helper ended with $status (log: $(tail -n 5 "$log"))"
}

# A folder in the lock file's place can never be locked: the helper goes on without it.
rm -rf "$data" "$lock_file"
mkdir -p "$lock_file"
run_and_close "a folder in place of the settings lock"
[ "$(grep -c 'going on without the lock' "$log")" = 1 ] || fail "no single word about the lock: $(cat "$log")"
rmdir "$lock_file"

# A folder in place of the settings file is refused and left as it was.
rm -rf "$data"
mkdir -p "$config"
echo mine >"$config/inside"
run_and_close "a folder in place of config.db"
[ "$(cat "$config/inside")" = mine ] || fail "the folder in place of config.db was changed"
rm -rf "$config"

# A document nested deeper than the reader walks stays, or is kept aside if the settings
# are written (the scheduler writes them only when it stops after a pass).
deep=$(printf '%%5b%.0s' $(seq 1200); printf '%%5d%.0s' $(seq 1200))
printf '%s' "$deep" >"$config"
run_and_close "a deeply nested config.db"
[ "$(cat "$config")" = "$deep" ] || [ "$(cat "$config.bad" 2>/dev/null)" = "$deep" ] ||
    fail "the unreadable settings were lost"

# Left open to others before the start: made private again.
chmod 0755 "$data"
chmod 0644 "$data/notice.db" "$config"
run_and_close "a data folder and files open to others"
[ "$(mode_of "$data")" = 700 ] || fail "the data folder is $(mode_of "$data")"
[ "$(mode_of "$data/notice.db")" = 600 ] || fail "notice.db is $(mode_of "$data/notice.db")"
[ "$(mode_of "$config")" = 600 ] || fail "config.db is $(mode_of "$config")"
echo "the helper came up and closed cleanly with an unusable lock file, a folder or a deep document as settings, and made its open files private"
