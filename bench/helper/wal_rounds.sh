#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How soon the helper raises a reminder that another program writes into a store in WAL
# mode, round after round, on a loaded machine; run by hand (not in CI). Each round a
# reminder due at once is inserted by the sqlite3 program ("sqlite3"), or by a program
# that keeps its connection for five seconds after its commit ("held":
# tests/slow_commit_writer, whose syncs of the log wait the milliseconds given first, as
# on a slower disk than this one). The time is from its start to the
# helper's notification of the reminder (sent as its pop-up comes up), read from the
# notification recorder on a private bus. The notification's "完成任务" answers it, and
# the next round follows after a pause of 0 to 1.5 s. The load: busy loops on some cores
# and a writer that syncs a file to disk without pause, which slows every other fsync,
# the inserting program's commit among them.
# Usage: wal_rounds.sh [bin folder, default build/bin] [rounds, default 20] [busy loops, default 4]
#                      [writer: sqlite3 (default) or held] [held: sync delay in ms, default 0]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${TAVRO_PRIVATE_BUS:-}" ]; then
    TAVRO_PRIVATE_BUS=1 exec bash "$root/tests/support/private-bus.sh" bash "$0" "$@"
fi
bin=$(cd "${1:-$root/build/bin}" && pwd)
rounds=${2:-20}
busy=${3:-4}
writer=${4:-sqlite3}
sync_delay_ms=${5:-0}
recorder=$bin/../tests/notification_recorder
held_writer=$bin/../tests/slow_commit_writer
for tool in "$recorder" "$held_writer"; do
    [ -x "$tool" ] || { echo "missing $tool (build with BUILD_TESTING)" >&2; exit 1; }
done
# shellcheck source=../../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
work=$(mktemp -d)
at_exit "rm -rf '$work'"
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
export TAVRO_USER_RUNTIME_DIR=$work/user-run
mkdir -p "$XDG_DATA_HOME/tavro" "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR" "$TAVRO_USER_RUNTIME_DIR"
store=$XDG_DATA_HOME/tavro/notice.db
log=$work/notifications.log
: >"$log"

start_xvfb 1920x1080x24
"$recorder" "$log" &
track_pid $!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null | grep -q true && break
    sleep 0.05
done

for _ in $(seq "$busy"); do
    (while :; do :; done) &
    track_pid $!
done
(while :; do dd if=/dev/zero of="$work/sync-load" bs=64k count=16 oflag=dsync status=none; done) &
track_pid $!

"$bin/TavroHelper" >"$work/helper.log" 2>&1 &
track_pid $!
for _ in $(seq 300); do [ -f "$store" ] && break; sleep 0.05; done
sqlite3 "$store" "PRAGMA journal_mode=WAL;" >/dev/null
sleep 2

notified() { grep -c '^notify ' "$log" || true; }
times=()
late=0
for round in $(seq "$rounds"); do
    before=$(notified)
    t0=$EPOCHREALTIME
    now=${t0%.*}
    insert="INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent)
      VALUES (0,$now,$((now - 1)),300,'round $round');"
    if [ "$writer" = held ]; then
        sleep 5 | "$held_writer" "$store" "$sync_delay_ms" "$insert" &
    else
        sqlite3 "$store" "$insert"
    fi
    while [ "$(notified)" -le "$before" ]; do
        sleep 0.02
        awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a > 90) }' && break
    done
    seconds=$(awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
    times+=("$seconds")
    awk -v s="$seconds" 'BEGIN { exit !(s > 2) }' && late=$((late + 1))
    echo "round $round: raised after $seconds s" >&2
    id=$(sed -n "s/^notify id=\([0-9]*\) .*body=round $round .*/\1/p" "$log" | tail -n 1)
    [ -n "$id" ] || fail "round $round was not raised within 90 s"
    dbus-send --session --type=method_call --dest=org.freedesktop.Notifications /org/freedesktop/Notifications \
        org.freedesktop.Notifications.InvokeAction uint32:"$id" string:finish
    for _ in $(seq 200); do grep -q "^close id=$id\$" "$log" && break; sleep 0.02; done
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 1.5 * r / 32767 }')"
done
printf '%s\n' "${times[@]}" | sort -g | awk -v late="$late" -v n="$rounds" '
    { v[NR] = $1 } END { printf "%d rounds: median %.2f s, range %.2f-%.2f s, %d later than 2 s\n", n, v[int((NR + 1) / 2)], v[1], v[NR], late }'
