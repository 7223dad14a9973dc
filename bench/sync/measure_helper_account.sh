#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a sync account costs the running helper, under Xvfb with a compositing manager
# against Radicale, run by hand (not in CI). Four starts in turn, each with folders of
# its own: the floor of any Qt program of its kind (helper_translucent_floor), the helper
# without an account, the helper with one (its first sync at start, 20 to-dos on the
# server), and with one that also follows an event calendar (20 events with alarms) and
# a subscription (a local web server's calendar of 20 events). For each: resident memory ten seconds after the start, whether the sync
# module is mapped then, and the wake-ups a second over an idle span once hidden (the
# pointer never visits), which lies between the 5-minute polls. A wake-up is one
# voluntary context switch of any of the process's threads.
# Usage: measure_helper_account.sh [bin folder, default build/bin] [runs, default 3] [seconds, default 60]
set -euo pipefail
# shellcheck source=../support/helper_bench_start.sh
source "$(dirname "$0")/../support/helper_bench_start.sh" "$@"
# shellcheck source=../../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
# shellcheck source=../../tests/support/dav_servers.sh
source "$root/tests/support/dav_servers.sh"
work=$(mktemp -d)
trap '_xvfb_cleanup; rm -rf "$work"' EXIT

start_xvfb 1920x1080x24
start_compositor
start_dav_server radicale "$work/radicale"
track_pid "$dav_pid"
xdotool mousemove 5 1075

rss_mib() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# A home with an account whose calendar holds 20 to-dos made by another store.
account_home=$work/account-home
store=$account_home/data/tavro/notice.db
mkdir -p "$account_home/data/tavro"
"$bin/tavro" --db "$work/phone.db" account add "$dav_url" --user alice --password-command "echo secret" \
    --calendar Bench >/dev/null
for i in $(seq 20); do "$bin/tavro" --db "$work/phone.db" add "task $i" --at +${i}h >/dev/null; done
"$bin/tavro" --db "$work/phone.db" sync >/dev/null
"$bin/tavro" --db "$store" account add "$dav_url" --user alice --password-command "echo secret" \
    --calendar Bench >/dev/null

# The same, following an event calendar and a published calendar, 20 events each (a build
# that cannot follow calendars measures the other kinds alone).
kinds=(floor bare account)
if "$bin/tavro" --help | grep -q '^  subscribe '; then
kinds+=(followed)
followed_home=$work/followed-home
cp -a "$account_home" "$followed_home"
events() {  # events UID-PREFIX: a VCALENDAR of 20 events a day apart, each with an alarm
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n'
    for i in $(seq 20); do
        printf 'BEGIN:VEVENT\r\nUID:%s-%d\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:%s\r\nSUMMARY:event %d\r\n' \
            "$1" "$i" "$(date -u -d "+$i days" +%Y%m%dT090000Z)" "$i"
        printf 'BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:x\r\nEND:VALARM\r\nEND:VEVENT\r\n'
    done
    printf 'END:VCALENDAR\r\n'
}
phone=$root/tests/sync/phone.py
team=$(/usr/bin/python3 "$phone" "$dav_url" alice secret - make-calendar "Bench events")
events team >"$work/team.ics"
/usr/bin/python3 - "$dav_url" "$team" "$work/team.ics" <<'PUT'
import sys, caldav, icalendar
url, calendar_url, path = sys.argv[1:]
calendar = caldav.DAVClient(url, username="alice", password="secret").calendar(url=calendar_url)
for event in icalendar.Calendar.from_ical(open(path, "rb").read()).walk("VEVENT"):
    wrapped = icalendar.Calendar()
    wrapped.add("prodid", "-//Bench//EN")
    wrapped.add("version", "2.0")
    wrapped.add_component(event)
    calendar.save_event(wrapped.to_ical().decode())
PUT
events feed >"$work/feed.ics"
feed_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 "$root/tests/support/feed_server.py" "$feed_port" "$work/feed.ics" &
track_pid $!
sleep 1
followed_store=$followed_home/data/tavro/notice.db
"$bin/tavro" --db "$followed_store" account follow "Bench events" >/dev/null
"$bin/tavro" --db "$followed_store" subscribe "http://127.0.0.1:$feed_port/feed.ics" >/dev/null
fi

# measure KEY FROM_HOME PROGRAM...: one start; prints "rss mapped wake_s".
measure() {
    local from=$1 home pid t0 w0 mapped=no
    shift
    home=$(mktemp -d "$work/home.XXXXXX")
    if [ -n "$from" ]; then cp -a "$from/." "$home/"; fi
    mkdir -p "$home/data" "$home/config" "$home/run" "$home/user-run" && chmod 700 "$home/run" "$home/user-run"
    # A per-user folder of its own too: another helper of this user (another run of a
    # benchmark, a test) must not take this start for a second one.
    (cd "$home" && HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run \
        TAVRO_USER_RUNTIME_DIR=$home/user-run \
        exec "$@" >/dev/null 2>&1) &
    pid=$!
    track_pid "$pid"
    sleep 10
    local rss
    rss=$(rss_mib "$pid")
    grep -q tavro-sync.so "/proc/$pid/maps" && mapped=yes
    sleep 5  # hidden after ten idle seconds
    t0=$EPOCHREALTIME; w0=$(wakeups "$pid")
    sleep "$span"
    local wake
    wake=$(awk -v a="$w0" -v b="$(wakeups "$pid")" -v t0="$t0" -v t1="$EPOCHREALTIME" 'BEGIN { printf "%.2f", (b - a) / (t1 - t0) }')
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$rss $mapped $wake"
}

echo "Radicale $(/usr/bin/python3 -c 'import radicale; print(radicale.VERSION)'), $(nproc) cores, $runs runs of ${span} s idle"
for kind in "${kinds[@]}"; do
    case $kind in
        floor) from="" program=("$bin/helper_translucent_floor") ;;
        bare) from="" program=("$bin/TavroHelper") ;;
        account) from=$account_home program=("$bin/TavroHelper") ;;
        followed) from=$followed_home program=("$bin/TavroHelper") ;;
    esac
    rss=() wake=() mapped=""
    for _ in $(seq "$runs"); do
        read -r r m w < <(measure "$from" "${program[@]}")
        rss+=("$r") wake+=("$w") mapped=$m
    done
    printf '  %-8s RSS at 10 s %s MiB, sync module mapped: %s, idle %s wake-ups/s\n' "$kind" \
        "$(printf '%s\n' "${rss[@]}" | median)" "$mapped" "$(printf '%s\n' "${wake[@]}" | median)"
done
