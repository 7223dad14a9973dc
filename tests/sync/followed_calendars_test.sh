#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Calendars followed one way, as a user runs tavro: a subscription to a published calendar
# served by a small local web server (its 304 answers counted), and an event calendar of
# the account on Radicale (made by the phone). Their alarms are listed apart, finished and
# put off here only, refused for editing; a feed that did not change changes nothing, one
# whose event moved moves its alarm.
# Arguments: the tavro binary.
set -euo pipefail
tavro=$1
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
dav_pid=
feed_pid=
cleanup() {
  for pid in $dav_pid $feed_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
db="$scratch/notice.db"
t() { "$tavro" --db "$db" "$@"; }

# shellcheck source=../support/dav_servers.sh
source "$here/../support/dav_servers.sh"

# A school's calendar: an evening with an alarm, a day without one, a weekly assembly.
feed="$scratch/school.ics"
write_feed() {  # write_feed EVENING_START
  cat >"$feed" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//School//EN
X-WR-CALNAME:School year
BEGIN:VEVENT
UID:parents-evening
DTSTAMP:20260101T000000Z
DTSTART:$1
DURATION:PT2H
SUMMARY:Parents' evening
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT30M
DESCRIPTION:soon
END:VALARM
END:VEVENT
BEGIN:VEVENT
UID:sports-day
DTSTAMP:20260101T000000Z
DTSTART:20301006T080000Z
SUMMARY:Sports day
END:VEVENT
BEGIN:VEVENT
UID:assembly
DTSTAMP:20260101T000000Z
DTSTART:20300107T080000Z
RRULE:FREQ=WEEKLY
SUMMARY:Assembly
BEGIN:VALARM
ACTION:AUDIO
TRIGGER:-PT10M
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
}
write_feed 20301005T170000Z
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 "$here/../support/feed_server.py" "$port" "$feed" &
feed_pid=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
answers() { grep -c " $1\$" "$feed.log" || true; }

# Subscribed by its webcal-less address; the name is the calendar's own.
out=$(t subscribe "http://127.0.0.1:$port/school.ics") || fail "subscribe: $out"
[ "$out" = "subscribed to \"School year\" at http://127.0.0.1:$port/school.ics: 2 alarms" ] || fail "subscribe said: $out"
t subscribe "http://127.0.0.1:$port/school.ics" 2>"$scratch/err" && fail "a second subscription to the same address"
grep -q 'already subscribed to "School year"' "$scratch/err" || fail "second subscription: $(cat "$scratch/err")"
t subscriptions --json | grep -q '"name":"School year"' || fail "subscriptions: $(t subscriptions --json)"
t subscribe "http://u:hunter2@127.0.0.1:$port/school.ics" 2>"$scratch/err" && fail "a password in a feed's address was taken"
grep -q "the address holds a password" "$scratch/err" || fail "password in the feed address: $(cat "$scratch/err")"
t subscriptions | grep -q hunter2 && fail "a feed's password was kept"

# Listed after the reminders, each marked with where it comes from.
t add "my own" --at "2030-01-01 08:00" >/dev/null
list=$(t list)
echo "$list" | grep -q $'^f[0-9]*\t2030-10-05 16:30:00\t.*\tParents\x27 evening\tfrom "School year"$' || fail "list: $list"
echo "$list" | grep -q $'\tAssembly\tFREQ=WEEKLY\tfrom "School year"$' || fail "list: $list"
echo "$list" | grep -q 'Sports day' && fail "an event without an alarm was followed: $list"
t list --json | grep -q '"calendar":"School year"' || fail "json: $(t list --json)"
t list --json | grep -q '"calendar":null' || fail "json, own reminder: $(t list --json)"
evening=$(echo "$list" | awk -F'\t' '/Parents/ { print $1 }')
assembly=$(echo "$list" | awk -F'\t' '/Assembly/ { print $1 }')

# Changing one here is refused with where it comes from; finishing and putting off stay here.
for verb in "edit $evening --text changed" "delete $evening"; do
  # shellcheck disable=SC2086
  t $verb 2>"$scratch/err" && fail "$verb was taken"
  grep -q "is an alarm of the followed calendar \"School year\"" "$scratch/err" || fail "$verb: $(cat "$scratch/err")"
done
t done "$assembly" || fail "done $assembly"
t list | grep -q $'2030-01-14 07:50:00\t.*Assembly' || fail "done did not move the weekly assembly on: $(t list)"
t snooze "$evening" "2030-10-05 16:45" || fail "snooze $evening"

# A sync: the feed answers 304, and nothing changes.
before=$(t list)
t sync >"$scratch/out" 2>&1 || fail "sync: $(cat "$scratch/out")"
grep -q 'followed calendars: 1 checked, 1 unchanged, 0 alarms changed' "$scratch/out" || fail "sync: $(cat "$scratch/out")"
[ "$(answers 304)" -eq 1 ] || fail "the unchanged feed was not asked with its validators: $(cat "$feed.log")"
[ "$(t list)" = "$before" ] || fail "an unchanged feed changed the list: $(t list)"

# The evening moves: its alarm moves with it; the assembly stays where it was moved here.
sleep 1  # a newer Last-Modified
write_feed 20301012T170000Z
t sync >"$scratch/out" 2>&1 || fail "sync: $(cat "$scratch/out")"
grep -q '1 alarms changed' "$scratch/out" || fail "sync after the move: $(cat "$scratch/out")"
t list | grep -q $'2030-10-12 16:30:00\t.*Parents' || fail "the moved event's alarm stayed: $(t list)"
t list | grep -q $'2030-01-14 07:50:00\t.*Assembly' || fail "the assembly lost its move here: $(t list)"
[ "$(answers 200)" -eq 2 ] || fail "feed answers: $(cat "$feed.log")"

# An event calendar of the account: listed, followed by name, its alarms here, unfollowed.
start_dav_server radicale "$scratch/radicale" || fail "no server"
t account add "$dav_url" --user alice --password-command "echo secret" --calendar Tasks >/dev/null
phone=$here/phone.py
work=$(/usr/bin/python3 "$phone" "$dav_url" alice secret - make-calendar "Work events") || fail "no event calendar"
cat >"$scratch/meeting.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VEVENT
UID:standup
DTSTAMP:20260101T000000Z
DTSTART:20301103T093000Z
DURATION:PT15M
SUMMARY:Stand-up
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
DESCRIPTION:Stand-up
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
/usr/bin/python3 "$phone" "$dav_url" alice secret "$work" put-event "$scratch/meeting.ics" || fail "the phone's event"
t account calendars | grep -q $'^Work events\t.*\tevents\t-$' || fail "calendars: $(t account calendars)"
out=$(t account follow "Work events") || fail "follow: $out"
echo "$out" | grep -q 'following "Work events" at .*: 1 alarm$' || fail "follow said: $out"
t account calendars | grep -q $'^Work events\t.*\tfollowed$' || fail "calendars after follow: $(t account calendars)"
t list | grep -q $'2030-11-03 09:15:00\t.*Stand-up\tfrom "Work events"$' || fail "the meeting's alarm: $(t list)"
t account unfollow "Work events" >/dev/null || fail "unfollow"
t list | grep -q 'Stand-up' && fail "the unfollowed calendar's alarm stayed: $(t list)"
# Nothing of it went to the account's own calendar.
t sync --json | grep -q '"uploaded":1' || fail "the own reminder did not go up alone: $(t sync --json)"

t unsubscribe "School year" >/dev/null || fail "unsubscribe"
t list | grep -q 'from "' && fail "the alarms stayed after unsubscribing: $(t list)"
echo "followed calendars: passed"
