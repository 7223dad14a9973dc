#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tavro sync against Radicale, run by hand (not in CI):
#   - a first sync of a calendar of N to-dos (N = 1000 and 10000 by default): wall time and
#     peak RSS of tavro beside python3-caldav fetching and parsing the same calendar;
#   - an incremental sync after one change made on "the phone", beside a poll with no
#     change: requests and time;
#   - the upload of 1000 reminders made here: requests a second, beside the server's own
#     ceiling for one PUT after another (put_ceiling.py).
# The to-dos are written into Radicale's folder in one go and its cache is warmed once
# before anything is timed, as a server that has long held them would be. Each figure is
# the median of RUNS runs.
# Usage: measure_sync.sh [bin folder, default build/bin] [sizes, default "1000 10000"; "" for the upload only]
#                        [runs, default 3]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
sizes=${2-"1000 10000"}
runs=${3:-3}
tavro="$bin/tavro"
python=/usr/bin/python3
scratch=$(mktemp -d)
dav_pid=
cleanup() {
    [ -n "$dav_pid" ] && kill "$dav_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
# shellcheck source=../../tests/support/dav_servers.sh
source "$root/tests/support/dav_servers.sh"
start_dav_server radicale "$scratch/radicale"
port=${dav_url#http://127.0.0.1:}
port=${port%/}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# "SECONDS KB" of a command, its output to $scratch/out.
timed() { /usr/bin/time -f "%e %M" -o "$scratch/time" "$@" >"$scratch/out" 2>"$scratch/err" && cat "$scratch/time"; }
json_field() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" "$scratch/out"; }
new_account() {  # new_account DB CALENDAR: prints the calendar's URL
    "$tavro" --db "$1" account add "$dav_url" --user alice --password-command "echo secret" --calendar "$2" |
        sed -n 's/.* at \(http[^ ]*\).*/\1/p'
}

echo "Radicale $($python -c 'import radicale; print(radicale.VERSION)'), python3-caldav $(dpkg-query -W -f='${Version}' python3-caldav), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg)"
for n in $sizes; do
    calendar=$(new_account "$scratch/setup-$n.db" "Bench $n")
    folder="$scratch/radicale/data/collection-root/alice/bench-$n"
    $python - "$folder" "$n" <<'PY'
import sys
folder, n = sys.argv[1], int(sys.argv[2])
for i in range(n):
    with open("%s/todo-%d.ics" % (folder, i), "w", encoding="utf-8") as f:
        f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VTODO\r\nUID:todo-%d\r\n"
                "DTSTAMP:20260101T000000Z\r\nSUMMARY:task number %d\r\nDUE:20300101T%02d%02d00Z\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
                % (i, i, i // 60 % 24, i % 60))
PY
    start=$(date +%s)
    $python "$here/fetch_with_caldav.py" "$dav_url" alice secret "$calendar" >/dev/null
    echo "$n to-dos: Radicale indexed them in $(($(date +%s) - start)) s"

    ours=() theirs=() ours_kb=() theirs_kb=()
    for run in $(seq "$runs"); do
        db="$scratch/first-$n-$run.db"
        new_account "$db" "Bench $n" >/dev/null
        read -r s kb < <(timed "$tavro" --db "$db" sync --json)
        [ "$(json_field downloaded)" = "$n" ] || { echo "the first sync took $(cat "$scratch/out" "$scratch/err")" >&2; exit 1; }
        ours+=("$s") ours_kb+=("$kb")
        read -r s kb < <(timed "$python" "$here/fetch_with_caldav.py" "$dav_url" alice secret "$calendar")
        theirs+=("$s") theirs_kb+=("$kb")
    done
    o=$(printf '%s\n' "${ours[@]}" | median) t=$(printf '%s\n' "${theirs[@]}" | median)
    echo "  first sync: tavro $o s, $(printf '%s\n' "${ours_kb[@]}" | median) KB peak RSS;" \
        "python3-caldav $t s, $(printf '%s\n' "${theirs_kb[@]}" | median) KB; ratio $(awk -v a="$o" -v b="$t" 'BEGIN { printf "%.2f", a / b }')"

    # One change on the phone, then a sync; then a poll with nothing new.
    db="$scratch/first-$n-1.db"
    changed=() quiet=() changed_s=() quiet_s=()
    for run in $(seq "$runs"); do
        $python "$root/tests/sync/phone.py" "$dav_url" alice secret "$calendar" set "todo-$run" SUMMARY "changed $run"
        read -r s _ < <(timed "$tavro" --db "$db" sync --json)
        [ "$(json_field downloaded)" = 1 ] || { echo "the incremental sync took $(cat "$scratch/out")" >&2; exit 1; }
        changed+=("$(json_field requests)") changed_s+=("$s")
        read -r s _ < <(timed "$tavro" --db "$db" sync --json)
        quiet+=("$(json_field requests)") quiet_s+=("$s")
    done
    echo "  one change: $(printf '%s\n' "${changed[@]}" | median) requests, $(printf '%s\n' "${changed_s[@]}" | median) s;" \
        "no change: $(printf '%s\n' "${quiet[@]}" | median) requests, $(printf '%s\n' "${quiet_s[@]}" | median) s"
done

# 1000 reminders made here go up.
db="$scratch/upload.db"
calendar=$(new_account "$db" "Uploads")
sqlite3 "$db" "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
  INSERT INTO INFO (isOver, noticeAddTime, noticeTime, noticeInterval, noticeContent)
  SELECT 0, 1800000000, 1900000000 + i * 60, 300, 'made here ' || i FROM n; COMMIT;"
read -r s _ < <(timed "$tavro" --db "$db" sync --json)
[ "$(json_field uploaded)" = 1000 ] || { echo "the upload sent $(cat "$scratch/out" "$scratch/err")" >&2; exit 1; }
requests=$(json_field requests)
# The ceiling from as many PUTs into an empty calendar of its own: Radicale's PUT slows
# as the collection grows.
ceiling_calendar=$(new_account "$scratch/ceiling.db" "Ceiling")
ceiling=$($python "$here/put_ceiling.py" "$port" alice secret "${ceiling_calendar#http://127.0.0.1:$port}" 1000)
echo "upload of 1000: $requests requests in $s s, $(awk -v r="$requests" -v s="$s" 'BEGIN { printf "%.1f", r / s }') requests/s;" \
    "the server's ceiling $ceiling PUT/s"
