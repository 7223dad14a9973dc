#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# TavroHelper beside the floor of any Qt program of its kind (helper_translucent_floor:
# one translucent window, one 100 ms timer), under Xvfb with a compositing manager:
#   - start to visible: from the start to the X server mapping the window (the cloud
#     "TavroHelper"), timed from the server's own map event rather than by polling; the
#     helper's usual start finds its database and launcher entry in place, its first
#     start makes them, and both are given;
#   - resident memory (VmRSS) ten seconds after the start;
#   - CPU and wake-ups over an idle span while shown (the pointer visits the cloud first,
#     which sets the stay-visible flag, so it stays);
#   - CPU and wake-ups over an idle span while hidden (the pointer never visits: the
#     helper hides after ten idle seconds; the floor is told to hide its window at the
#     same moment), and the wake-ups of the ten seconds before, while it counts them;
#   - with the task list open (the helper only), the wake-ups of the reminder scheduler's
#     thread over the same span.
# A wake-up is one voluntary context switch (/proc/<pid>/task/*/status): every sleep the
# process ends, for a timer or a message.
# Every start gets its own HOME and XDG folders, so no real data is touched and no
# single-instance lock is shared. Start times vary from one start to the next far more
# than the idle figures, so they come from a series of quick starts of their own (each
# ended once mapped). Prints the median of each figure, the range, the ratio to the
# floor, and whether the target is met: start and memory at most 1.2 times the floor, CPU
# at most the floor's, at most 0.5 wake-ups a second idle and 1 from the scheduler.
# Usage: measure_helper.sh [bin folder, default build/bin] [runs, default 3] [seconds, default 60]
#                          [quick starts of each kind, default 15]
set -euo pipefail
# shellcheck source=../support/helper_bench_start.sh
source "$(dirname "$0")/../support/helper_bench_start.sh" "$@"
starts=${4:-15}
for program in TavroHelper helper_translucent_floor helper_map_watch process_cpu_time; do
    [ -x "$bin/$program" ] || { echo "missing $bin/$program (build it first)" >&2; exit 1; }
done
# shellcheck source=../../tests/support/xvfb.sh
source "$root/tests/support/xvfb.sh"

work=$(mktemp -d)
trap '_xvfb_cleanup; rm -rf "$work"' EXIT
readonly settle_s=10   # the memory figure's moment, and when the idle spans begin
readonly away_x=5 away_y=1075

start_xvfb 1920x1080x24
xvfb_pid=${_tracked_pids[-1]}
xsetroot -solid "#4f7fae"
start_compositor
picom_pid=${_tracked_pids[-1]}

cpu_seconds() { "$bin/process_cpu_time" "$@"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# Voluntary context switches of the given threads' status files, summed.
switches() { cat "$@" 2>/dev/null | awk '/^voluntary_ctxt_switches:/ { n += $2 } END { print n + 0 }'; }
wakeups() { switches /proc/"$1"/task/*/status; }
# The scheduler's thread: named so, or on older builds the one unnamed thread besides the
# main one (Qt names its own).
scheduler_wakeups() {
    local task files=()
    for task in /proc/"$1"/task/*; do
        [ "${task##*/}" = "$1" ] && continue
        case $(cat "$task/comm" 2>/dev/null) in tavro-notice | TavroHelper) files+=("$task/status") ;; esac
    done
    [ ${#files[@]} -gt 0 ] && switches "${files[@]}" || echo 0
}
# Per second over the time from epoch `t0` to `t1`.
per_second() { awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" 'BEGIN { printf "%.2f", (b - a) / (t1 - t0) }'; }
# Sleeps until `seconds` after the epoch time `since`.
sleep_until() { sleep "$(awk -v s="$1" -v d="$2" -v n="$EPOCHREALTIME" 'BEGIN { w = s + d - n; print (w > 0 ? w : 0) }')"; }

# One start of a program with fresh folders, or with a copy of the folders in $from_home
# when that is set. Sets: pid, started (epoch time), map_ms; and opens the watcher's
# output on fd $watch.
launch() {
    local name=$1; shift
    local home
    home=$(mktemp -d "$work/home.XXXXXX")
    if [ -n "${from_home:-}" ]; then cp -a "$from_home/." "$home/"; fi
    mkdir -p "$home/data" "$home/config" "$home/run" && chmod 700 "$home/run"
    last_home=$home
    xdotool mousemove "$away_x" "$away_y"
    exec {watch}< <(exec "$bin/helper_map_watch" "$name")
    watch_pid=$!
    track_pid "$watch_pid"
    local line
    read -r -t 10 -u "$watch" line && [ "$line" = ready ] || fail "the map watcher did not start"
    started=$EPOCHREALTIME
    # The per-user runtime folder too: a helper of this user running elsewhere on the
    # machine holds the single-instance lock there, and a start would only ping it.
    (cd "$home" && HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config \
        XDG_RUNTIME_DIR=$home/run TAVRO_USER_RUNTIME_DIR=$home/run exec "$@" >/dev/null 2>&1) &
    pid=$!
    track_pid "$pid"
    read -r -t 30 -u "$watch" line || fail "$name was not mapped within 30 s"
    map_ms=$(awk -v a="$started" -v b="${line#map }" 'BEGIN { printf "%.1f", 1000 * (b - a) }')
}

finish() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    kill "$watch_pid" 2>/dev/null || true
    exec {watch}<&-
}

# CPU of the program, the X server and the compositor over `span` seconds from now, in
# milliseconds scaled to exactly `span` seconds, and the program's wake-ups a second.
# Sets: cpu_ms, x_ms, picom_ms, wake_s.
measure_span() {
    local t0 t1 a b w0 w1
    t0=$EPOCHREALTIME; a=$(cpu_seconds "$pid" "$xvfb_pid" "$picom_pid"); w0=$(wakeups "$pid")
    sleep "$span"
    t1=$EPOCHREALTIME; b=$(cpu_seconds "$pid" "$xvfb_pid" "$picom_pid"); w1=$(wakeups "$pid")
    wake_s=$(per_second "$w0" "$w1" "$t0" "$t1")
    read -r cpu_ms x_ms picom_ms < <(awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v s="$span" 'BEGIN {
        split(a, p); split(b, q); k = 1000 * s / (t1 - t0)
        printf "%.2f %.2f %.2f\n", k * (q[1] - p[1]), k * (q[2] - p[2]), k * (q[3] - p[3]) }')
}

# The window's centre column and a row 50 pixels below its top: on the cloud's upper body,
# clear of the search panel, and inside the floor's ellipse.
pointer_over() {
    local id geometry
    id=$(xdotool search --onlyvisible --pid "$pid" --name "^$1\$" | head -n 1)
    [ -n "$id" ] || fail "no visible $1"
    geometry=$(xdotool getwindowgeometry --shell "$id")
    eval "$geometry"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + 50))
}

results=$work/results   # lines: program figure value
record() { echo "$1 $2 $3" >> "$results"; }

# Shown: the pointer visits the window just after it appears; memory at ten seconds,
# then the idle span.
run_shown() {
    local key=$1 name=$2; shift 2
    launch "$name" "$@"
    pointer_over "$name"
    sleep_until "$started" "$settle_s"
    record "$key" rss10_mib "$(awk -v k="$(rss_kib "$pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    measure_span
    record "$key" cpu_shown_ms "$cpu_ms"
    record "$key" x_shown_ms "$x_ms"
    record "$key" picom_shown_ms "$picom_ms"
    record "$key" wake_shown_s "$wake_s"
    record "$key" rss_end_mib "$(awk -v k="$(rss_kib "$pid")" 'BEGIN { printf "%.1f", k / 1024 }')"
    local listed=""
    [ "$key" = helper ] && measure_task_list_open && listed=", with the task list open the scheduler woke ${scheduler_s}/s"
    finish
    echo "  $key shown:  start ${map_ms} ms, CPU ${cpu_ms} ms (X ${x_ms}, picom ${picom_ms}), ${wake_s} wake-ups/s$listed" >&2
}

# "more" on the tool panel opens the task list, which holds the store for as long as it
# is open; the scheduler's thread is watched meanwhile. Sets: scheduler_s.
measure_task_list_open() {
    xdotool mousemove 1882 262 click 1
    local tries
    for tries in $(seq 100); do
        xdotool search --onlyvisible --pid "$pid" --name '^Dialog$' >/dev/null && break
        sleep 0.1
    done
    xdotool search --onlyvisible --pid "$pid" --name '^Dialog$' >/dev/null || fail "\"more\" opened no task list"
    sleep 2  # past the pass that finds the store held
    local t0 t1 w0 w1
    t0=$EPOCHREALTIME; w0=$(scheduler_wakeups "$pid")
    sleep "$span"
    t1=$EPOCHREALTIME; w1=$(scheduler_wakeups "$pid")
    scheduler_s=$(per_second "$w0" "$w1" "$t0" "$t1")
    record helper scheduler_list_open_s "$scheduler_s"
}

# Hidden: the pointer stays away; the span begins a second after the window is unmapped.
run_hidden() {
    local key=$1 name=$2; shift 2
    launch "$name" "$@"
    local line t0 w0
    sleep 1
    t0=$EPOCHREALTIME; w0=$(wakeups "$pid")
    read -r -t 30 -u "$watch" line && [ "${line%% *}" = unmap ] || fail "$name did not hide within 30 s"
    record "$key" wake_counting_s "$(per_second "$w0" "$(wakeups "$pid")" "$t0" "$EPOCHREALTIME")"
    local hide_s
    hide_s=$(awk -v a="$started" -v b="${line#unmap }" 'BEGIN { printf "%.1f", b - a }')
    sleep 1
    measure_span
    record "$key" cpu_hidden_ms "$cpu_ms"
    record "$key" x_hidden_ms "$x_ms"
    record "$key" picom_hidden_ms "$picom_ms"
    record "$key" wake_hidden_s "$wake_s"
    finish
    echo "  $key hidden: start ${map_ms} ms, hid after ${hide_s} s, CPU ${cpu_ms} ms (X ${x_ms}, picom ${picom_ms}), ${wake_s} wake-ups/s" >&2
}

helper=(TavroHelper "$bin/TavroHelper")
floor=(helper_translucent_floor "$bin/helper_translucent_floor")

# Quick starts in turn: the helper's first start, its usual start (a copy of the folders
# the first one made), and the floor.
echo "$starts quick starts of each kind" >&2
for _ in $(seq "$starts"); do
    from_home="" launch "${helper[@]}"
    first_home=$last_home
    record helper start_first_ms "$map_ms"
    finish
    from_home=$first_home launch "${helper[@]}"
    record helper start_usual_ms "$map_ms"
    finish
    from_home="" launch "${floor[@]}"
    record floor start_ms "$map_ms"
    finish
done
for run in $(seq "$runs"); do
    echo "run $run of $runs" >&2
    run_shown helper "${helper[@]}"
    run_shown floor "${floor[@]}"
    run_hidden helper "${helper[@]}"
    run_hidden floor "${floor[@]}" --hide-after-ms $((settle_s * 1000))
done

# Median and range of each figure, the helper's ratio to the floor's figure (the same one
# unless a fourth argument names another), and the verdict on the target: "x1.2" is at most
# 1.2 times the floor's median, "<=0.5" at most 0.5 for the helper's.
summary() {
    local figure=$1 label=$2 target=$3 floor_figure=${4:-$1}
    local h f
    h=$(awk -v f="$figure" '$1 == "helper" && $2 == f { print $3 }' "$results" | sort -g | tr '\n' ' ')
    f=$(awk -v f="$floor_figure" '$1 == "floor" && $2 == f { print $3 }' "$results" | sort -g | tr '\n' ' ')
    awk -v label="$label" -v h="$h" -v f="$f" -v target="$target" '
        function median(v, n) { return n == 0 ? 0 : n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2 }
        function range(v, n) { return n == 0 ? "-" : sprintf("(%.2f-%.2f)", v[1], v[n]) }
        BEGIN {
            n = split(h, hv, " "); m = split(f, fv, " ")
            hm = median(hv, n); fm = median(fv, m)
            ratio = fm > 0 ? sprintf("%.2f", hm / fm) : "-"
            verdict = ""
            if (n == 0) target = ""
            if (target ~ /^x/ && m > 0) verdict = hm <= substr(target, 2) * fm ? "yes" : "NO"
            if (target ~ /^<=/) verdict = hm <= substr(target, 3) + 0 ? "yes" : "NO"
            printf "%-34s %9.2f %19s %9s %19s %7s  %-6s %s\n", label, hm, range(hv, n),
                m ? sprintf("%.2f", fm) : "-", range(fv, m), ratio, target, verdict
        }'
}

echo
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine skews start times)"
echo "TavroHelper beside helper_translucent_floor: medians (range) over $starts quick starts, and over $runs runs with ${span} s idle spans"
printf "%-34s %9s %19s %9s %19s %7s  %s\n" figure helper "" floor "" ratio target
summary start_usual_ms "start to visible, usual (ms)" x1.2 start_ms
summary start_first_ms "start to visible, first (ms)" "" start_ms
summary rss10_mib "VmRSS after ${settle_s} s (MiB)" x1.2
summary cpu_shown_ms "CPU shown, ms per ${span} s" x1.0
summary cpu_hidden_ms "CPU hidden, ms per ${span} s" x1.0
summary wake_shown_s "wake-ups/s shown, flag set" "<=0.5"
summary wake_hidden_s "wake-ups/s hidden" "<=0.5"
summary wake_counting_s "wake-ups/s shown, counting to hide" ""
summary scheduler_list_open_s "scheduler wake-ups/s, list open" "<=1"
echo "alongside:"
summary rss_end_mib "VmRSS after $((settle_s + span)) s (MiB)" ""
summary x_shown_ms "X server CPU, shown (ms)" ""
summary picom_shown_ms "compositor CPU, shown (ms)" ""
summary x_hidden_ms "X server CPU, hidden (ms)" ""
summary picom_hidden_ms "compositor CPU, hidden (ms)" ""
