#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The schedule explorer's long run, by hand (not in CI): SCHEDULES random schedules of two
# stores and a phone against Radicale (tests/sync/schedule_explorer.py says what a schedule
# is and what is checked), in rounds of ROUND schedules, each round with a seed of its own.
# Prints each violation and, at the end, the schedules run and the violations found. A seed
# gives the same round every time: rerun a violation's round with schedule_explorer.py TAVRO
# WRITE_PATHS ROUND SEED (EXPLORER_RECORD and EXPLORER_REPLAY follow its course).
# Usage: explore_schedules.sh [build folder, default build] [schedules, default 2000] [first seed, default 1]
#        [round, default 250]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
schedules=${2:-2000}
seed=${3:-1}
round=${4:-250}
ran=0
violations=0
failed=0
paused=0
while [ "$ran" -lt "$schedules" ]; do
    count=$((schedules - ran < round ? schedules - ran : round))
    out=$(/usr/bin/python3 "${EXPLORER:-$root/tests/sync/schedule_explorer.py}" "$build/bin/tavro" "$build/tests/sync_write_paths" \
        "$count" "$seed" || true)
    grep '^schedule \|^   ' <<<"$out" || true
    found=$(sed -n 's/^[0-9]* schedules, \([0-9]*\) violations.*/\1/p' <<<"$out")
    grep '^injected' <<<"$out" | sed "s/^/seed $seed: /"
    # "injected: write at before 30, kill at answered 9, ...": the schedules paused at a boundary.
    for n in $(grep '^injected' <<<"$out" | grep -o '[0-9]\+' || true); do paused=$((paused + n)); done
    violations=$((violations + ${found:-0}))
    bad=$(sed -n 's/^[0-9]* passed, \([0-9]*\) failed$/\1/p' <<<"$out")
    failed=$((failed + ${bad:-0}))
    ran=$((ran + count))
    seed=$((seed + 1))
done
echo "$ran schedules (two stores and a phone), $paused paused at a boundary, $violations violations in $failed schedules"
