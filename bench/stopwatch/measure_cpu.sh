#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CPU used by the running stopwatch under Xvfb, as a percentage of one core, beside the
# floor: a bare window repainting the same text every 50 ms (lapsa_repaint_floor).
# Usage: measure_cpu.sh [bin folder, default build/bin] [seconds, default 30]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
seconds=${2:-30}
for program in lapsa lapsa_repaint_floor; do
    [ -x "$bin/$program" ] || { echo "missing $bin/$program (build it first)" >&2; exit 1; }
done

# shellcheck source=../../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"
work=$(mktemp -d)
at_exit "rm -rf '$work'"
start_xvfb 1920x1080x24
xvfb=${_tracked_pids[-1]}

hz=$(getconf CLK_TCK)
# User plus system CPU ticks of a process (fields after the parenthesised name).
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# Runs one program, lets it settle, and prints its CPU and the X server's over the span.
measure() {
    local program=$1
    (cd "$work" && exec "$bin/$program" >/dev/null 2>&1) &
    running=$!
    track_pid "$running"
    sleep 2
    local p0 x0 t0 p1 x1 t1
    p0=$(cpu_ticks "$running"); x0=$(cpu_ticks "$xvfb"); t0=$(date +%s.%N)
    sleep "$seconds"
    p1=$(cpu_ticks "$running"); x1=$(cpu_ticks "$xvfb"); t1=$(date +%s.%N)
    kill "$running"; wait "$running" 2>/dev/null || true
    awk -v n="$program" -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v hz="$hz" -v t0="$t0" -v t1="$t1" \
        'BEGIN { s = t1 - t0; printf "%-22s %6.2f %%   (X server %5.2f %%)\n", n, 100 * p / hz / s, 100 * x / hz / s }'
}

echo "CPU over ${seconds} s, percent of one core:"
measure lapsa
measure lapsa_repaint_floor
