#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper when the wall clock steps, its clock moved by a preloaded library rather than
# the machine's: forward past a reminder's due time, the reminder comes within moments and
# its notification says how late it is; back before a due time, the reminder waits for it
# again; and forward without the system telling the timers, logind's word that the machine
# has woken brings it. Under Xvfb with openbox and the notification recorder on a private
# session bus, logind stood in for on a private system bus.
set -u
bin=$1
helper="$bin/TavroHelper"
tests="$bin/../tests"
# shellcheck source=../support/xvfb.sh
source "$(dirname "$0")/../support/xvfb.sh"
on_private_bus "$@"

data="${XDG_DATA_HOME:-$HOME/.local/share}/tavro"
rm -rf "$data"
log="$HOME/notifications.log"
: >"$log"
shift_file="$HOME/clock-shift"
echo 0 >"$shift_file"

start_xvfb 1920x1080x24
start_openbox
"$tests/notification_recorder" "$log" actions,body,sound &
track_pid $!
server_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q 'boolean true'
}
WAIT_TRIES=300 wait_for server_up || fail "the notification recorder did not start"

# The system bus of this test, and logind on it.
system_address="$HOME/system-bus"
rm -f "$system_address" "$HOME/logind-input"
dbus-daemon --config-file="$(dirname "$0")/../support/session-bus.conf" --nofork --print-address=1 \
    >"$system_address" 2>/dev/null &
track_pid $!
WAIT_TRIES=100 wait_for test -s "$system_address" || fail "no private system bus"
export DBUS_SYSTEM_BUS_ADDRESS
DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$system_address")
mkfifo "$HOME/logind-input"
"$tests/fake_logind" <"$HOME/logind-input" >"$HOME/logind.out" 2>&1 &
track_pid $!
exec {logind}>"$HOME/logind-input"
WAIT_TRIES=300 wait_for grep -q ready "$HOME/logind.out" ||
    fail "the stand-in for logind did not start: $(cat "$HOME/logind.out")"

preload="$tests/libtavro_clock_shift.so"
# A sanitizer's runtime must come first among the libraries.
asan=$(ldd "$helper" | awk '/libasan/ { print $3 }')
[ -n "$asan" ] && preload="$asan:$preload"
LD_PRELOAD=$preload TAVRO_CLOCK_SHIFT_FILE=$shift_file "$helper" >>"$HOME/helper.log" 2>&1 &
pid=$!
track_pid "$pid"
WAIT_TRIES=300 wait_for xdotool search --onlyvisible --name '^TavroHelper tools$' || fail "the helper shows no tool strip"

shift_now=0
step_clock() { # seconds [quiet]
    shift_now=$((shift_now + $1))
    echo "$shift_now ${2:-}" >"$shift_file.new" && mv "$shift_file.new" "$shift_file"
}
helper_now() { echo $(($(date +%s) + shift_now)); }
add_reminder() { # text due
    sqlite3 "$data/notice.db" "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
      VALUES (0,$(helper_now),$2,300,'$1');" || fail "could not add \"$1\""
}
notified() { grep -q "^notify .*body=$1 " "$log"; }
popup_shown() { xdotool search --onlyvisible --name '^Dialog$' >/dev/null; }
answer() { # text
    local id
    id=$(sed -n "s/^notify id=\([0-9]*\) .*body=$1 .*/\1/p" "$log" | tail -n 1)
    dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
        org.freedesktop.Notifications.InvokeAction uint32:"$id" string:finish
    WAIT_TRIES=100 wait_for bash -c "! xdotool search --onlyvisible --name '^Dialog\$'" || fail "\"$1\" was not answered"
}

# Forward: due in an hour, and the clock steps 72 minutes on. It comes at once, not when
# the hour has passed on the machine, and says it was due 12 minutes ago.
add_reminder "an hour ahead" $(($(helper_now) + 3600))
sleep 2
step_clock 4320
WAIT_TRIES=50 wait_for notified "an hour ahead" || fail "the step forward did not bring the reminder due before it"
popup_shown || fail "no pop-up after the step forward"
grep "body=an hour ahead " "$log" | grep -q "到期，12 分钟前 " || fail "the notification does not say how late: $(tail -n 1 "$log")"
answer "an hour ahead"

# Back: due in three seconds, and the clock steps an hour back first. At those three
# seconds nothing comes; a step forward past the due time brings it.
add_reminder "not yet" $(($(helper_now) + 3))
step_clock -3600
sleep 5
! notified "not yet" || fail "a reminder came at a time the clock has been set back before"
step_clock 3605
WAIT_TRIES=50 wait_for notified "not yet" || fail "the step forward did not bring the reminder"
answer "not yet"

# A step the system does not tell the timers of, as after a suspend on some systems:
# logind's word of the resume brings what is due.
add_reminder "after the suspend" $(($(helper_now) + 3600))
# Past the store watch's second looks at the writes before, any of which would set the
# timer again on the stepped clock.
sleep 7
echo sleep >&"$logind"
step_clock 3660 quiet
sleep 3
! notified "after the suspend" || fail "the reminder came before the resume was told (the test's timers were told)"
echo wake >&"$logind"
WAIT_TRIES=50 wait_for notified "after the suspend" || fail "logind's resume did not bring the reminder due"
answer "after the suspend"

kill -TERM "$pid"
WAIT_TRIES=300 wait_for bash -c "! kill -0 $pid" || fail "the helper did not end after SIGTERM"
echo "steps of the clock forward and back, and a resume, brought each reminder at its time"
