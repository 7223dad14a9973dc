#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs two builds of tavro through the same day of use on the same stores, with the clock
# stopped, and compares everything they show and store, byte for byte: import summaries
# and warnings, every listing, exported files, refusals and exit statuses, and the rows of
# every table (CALENDAR_COPY by its UID and COPY).
# The calendars are bench/cli/varied_calendar.py's: a first file, the same file again, the
# file edited elsewhere, another file whose items share UIDs with the first, our own
# export read back here and into a new store, and malformed ones.
# Usage: compare_outputs.sh BEFORE_TAVRO AFTER_TAVRO [ITEMS, default 3000] [KEEP_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
before=$(realpath "$1")
after=$(realpath "$2")
items=${3:-3000}
work=${4:-$(mktemp -d)}
[ -n "${4:-}" ] || trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
command -v faketime >/dev/null || { echo "faketime is needed (Debian package faketime)" >&2; exit 1; }
export TZ=${TZ:-Asia/Shanghai} LC_ALL=${LC_ALL:-C.UTF-8}
# Every run sees the same moment, so DTSTAMPs, LAST-MODIFIED and "now" agree.
frozen=(faketime -f "2026-03-01 12:00:00")

cd "$work"
python=/usr/bin/python3
$python "$here/varied_calendar.py" "$items" > first.ics
$python "$here/varied_calendar.py" "$items" --edit 10 > edited.ics
$python "$here/varied_calendar.py" "$items" --seed 2 > other.ics
# Malformed: an unreadable time deep inside, and a broken structure.
sed '0,/^DUE:2027\(.*\)Z\r$/s//DUE:2027\1Q\r/' first.ics > bad_time.ics
head -c $(( $(wc -c < first.ics) / 2 )) first.ics > cut.ics

# A store with its identity, made once, so that both builds export under the same one.
rm -f base.db
"${frozen[@]}" "$before" --db base.db add "基础" > /dev/null
"${frozen[@]}" "$before" --db base.db export /dev/null > /dev/null

# One day of use on a store of each build; every output goes to its own numbered file.
day() {
    local tavro=$1 out=$2
    mkdir -p "$out"
    cp base.db "$out/store.db"
    local step=0
    run() {
        step=$((step + 1))
        local status=0
        (cd "$out" && "${frozen[@]}" "$tavro" "$@" > "$step.out" 2> "$step.err") || status=$?
        echo "$status" > "$out/$step.status"
    }
    run --db store.db import ../first.ics
    run --db store.db import ../first.ics
    run --db store.db list
    run --db store.db list --all
    run --db store.db list --json
    run --db store.db list --all --json
    run --db store.db import ../bad_time.ics
    run --db store.db import ../cut.ics
    run --db store.db import ../edited.ics
    run --db store.db done 5
    run --db store.db edit 7 --text "本地改过" --every 30
    run --db store.db snooze 9 10m
    run --db store.db delete 11
    run --db store.db export own.ics
    run --db store.db export -
    run --db store.db export missing/folder.ics
    run --db store.db import own.ics
    run --db store.db import ../other.ics
    run --db store.db list --all --json
    run --db store.db export again.ics
    cp base.db "$out/new.db"
    run --db new.db import own.ics
    run --db new.db export - 
    run --db new.db import ../edited.ics
    run --db new.db list --all
    # A store that never had the calendar tables: its export makes a new random identity,
    # which is written as IDENTITY before the comparison.
    run --db bare.db add "裸"
    run --db bare.db export -
    local identity
    identity=$(sqlite3 "$out/bare.db" "SELECT IDENTITY FROM STORE_IDENTITY;")
    sed -i "s/$identity/IDENTITY/g" "$out/$step.out"
    for db in store new bare; do
        for table in INFO CALENDAR_UID RECURRENCE; do
            sqlite3 "$out/$db.db" "SELECT * FROM $table ORDER BY 1;" > "$out/$db.$table.rows" 2>&1 || true
        done
        sqlite3 "$out/$db.db" "SELECT UID, COPY FROM CALENDAR_COPY ORDER BY UID;" > "$out/$db.CALENDAR_COPY.rows" 2>&1 || true
    done
    sqlite3 "$out/store.db" "SELECT * FROM STORE_IDENTITY;" > "$out/store.STORE_IDENTITY.rows"
    rm -f "$out"/*.db
}

day "$before" before
day "$after" after
differ=0
compared=0
for file in before/*; do
    name=${file#before/}
    compared=$((compared + 1))
    if ! cmp -s "$file" "after/$name"; then
        echo "differs: $name ($(wc -c < "$file") and $(wc -c < "after/$name") bytes)"
        differ=$((differ + 1))
    fi
done
echo "$compared outputs compared, $differ differ ($items items; $(wc -c < before/15.out) bytes exported to standard output)"
[ "$differ" -eq 0 ]
