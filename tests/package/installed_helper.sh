# SPDX-License-Identifier: MIT
# Sourced by the tests of installed programs. Brings ../support/xvfb.sh, a scratch
# folder $scratch removed at exit, and check_installed_helper (with a display started).
# shellcheck source=../support/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xvfb.sh"
scratch=$(mktemp -d)
at_exit "rm -rf '$scratch'"

# check_installed_helper PREFIX: the helper installed under PREFIX (bin/, share/) finds
# its pictures there and draws its cloud, installs the user's menu entry under the
# application id starting that program, and starts the stopwatch in the user's data
# folder, never in bin/. The helper is ended afterwards.
check_installed_helper() {
    local prefix=$1 log=$HOME/installed-helper.log data=${XDG_DATA_HOME:?}/tavro
    xsetroot -solid black
    "$prefix/bin/TavroHelper" >"$log" 2>&1 &
    local helper=$!
    track_pid "$helper"
    WAIT_TRIES=300 wait_for xdotool search --onlyvisible --name '^TavroHelper tools$' ||
        fail "the installed helper shows no tool panel: $(cat "$log")"
    ! grep -q skin "$log" || fail "the installed helper missed its pictures: $(cat "$log")"
    # A visit over the cloud keeps it shown however slowly the rest goes.
    xdotool mousemove 1760 200

    # The cloud (300 x 200 at 1610,150) is mostly white; the root around it is black.
    drawn() {
        local mean
        mean=$(import -window root -crop 300x200+1610+150 +repage -colorspace Gray -format '%[fx:mean]' info:)
        awk -v m="$mean" 'BEGIN { exit !(m > 0.3) }'
    }
    WAIT_TRIES=100 wait_for drawn || fail "no cloud drawn where the installed helper stands"

    # The calendar module, loaded on demand, is where the helper looks for it (a UTF-16
    # literal in the program).
    local module looked
    module=$(find "$prefix/lib" -name tavro-calendar.so | head -n 1)
    [ -n "$module" ] || fail "no calendar module under $prefix/lib"
    looked=$(strings -e l -n 6 "$prefix/bin/TavroHelper" | grep -m 1 '^\.\./lib.*/tavro/$')
    [ "$(realpath "$prefix/bin/$looked")" = "$(dirname "$(realpath "$module")")" ] ||
        fail "the helper looks for its calendar module in $looked, the package puts it at $module"
    [ -f "$(dirname "$module")/tavro-sync.so" ] || fail "no sync module beside $module"

    local entry=$XDG_DATA_HOME/applications/io.github.tavro.TavroHelper.desktop
    wait_for test -f "$entry" || fail "no menu entry $entry"
    grep -qx "Exec=\"$prefix/bin/TavroHelper\"" "$entry" || fail "the menu entry starts $(grep '^Exec' "$entry")"
    desktop-file-validate "$entry" || fail "the installed menu entry is not valid"

    # The tool strip from the top, 15 pixels each: close, time, bizhi, more.
    xdotool mousemove 1882 232 click 1
    WAIT_TRIES=300 wait_for xdotool search --onlyvisible --name '^lapsa$' || fail "\"time\" started no stopwatch"
    local lapsa
    lapsa=$(xdotool getwindowpid "$(xdotool search --onlyvisible --name '^lapsa$' | head -n 1)")
    track_pid "$lapsa"
    [ "$(readlink "/proc/$lapsa/cwd")" = "$(realpath "$data")" ] ||
        fail "the stopwatch works in $(readlink "/proc/$lapsa/cwd"), not in $data"
    kill "$lapsa"

    kill "$helper"
    WAIT_TRIES=300 wait_for bash -c "! kill -0 $helper" || fail "the installed helper did not end"
}

# check_notification_icon PREFIX RECORDER: the notification of a due reminder names an
# icon that resolves to a file of the installed tree: the icon theme's name when PREFIX's
# share folder is among the data folders a notification server looks in (as /usr is),
# else the picture's own file. RECORDER is the notification recorder, run on a private
# session bus of this check.
check_notification_icon() {
    local prefix=$1 recorder=$2 data=${XDG_DATA_HOME:?}/tavro dirs
    local bus=$scratch/notification-bus log=$scratch/notifications.log
    dbus-daemon --config-file="$(dirname "${BASH_SOURCE[0]}")/../support/session-bus.conf" --nofork \
        --print-address=1 >"$bus" 2>/dev/null &
    track_pid $!
    wait_for test -s "$bus" || fail "no private session bus"
    local address
    address=$(head -n 1 "$bus")
    : >"$log"
    DBUS_SESSION_BUS_ADDRESS=$address "$recorder" "$log" &
    track_pid $!
    for dirs in "$prefix/share:/usr/local/share:/usr/share" "/usr/local/share:/usr/share"; do
        : >"$log"
        rm -rf "$data"
        DBUS_SESSION_BUS_ADDRESS=$address XDG_DATA_DIRS=$dirs "$prefix/bin/TavroHelper" >>"$HOME/icon-helper.log" 2>&1 &
        local helper=$!
        track_pid "$helper"
        WAIT_TRIES=300 wait_for test -f "$data/notice.db" || fail "the installed helper made no store"
        sleep 1
        local now
        now=$(date +%s)
        sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
          VALUES (0,$now,$((now - 5)),300,'icon');" || fail "could not add a due reminder"
        WAIT_TRIES=100 wait_for grep -q '^notify ' "$log" || fail "no notification from the installed helper"
        local icon
        icon=$(sed -n 's/^notify .* icon=\(.*\) entry=.*/\1/p' "$log" | head -n 1)
        case $icon in
        file://*) [ -f "${icon#file://}" ] || fail "the notification's icon is no file: $icon" ;;
        */*) fail "the notification's icon is neither a file nor a theme name: $icon" ;;
        *) compgen -G "$prefix/share/icons/hicolor/*/apps/$icon.png" >/dev/null ||
            fail "the notification's icon $icon is not in the installed icon theme" ;;
        esac
        case $dirs in
        "$prefix"*) [[ $icon != file://* ]] || fail "the installed theme icon is not named: $icon" ;;
        esac
        kill "$helper"
        WAIT_TRIES=300 wait_for bash -c "! kill -0 $helper" || fail "the installed helper did not end"
    done
}
