#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Each figure of lapsa and tavro as a ratio to its floor, measured in the same run, pair
# by pair (A, B, A, B ...), so that a machine whose speed drifts under other work still
# gives a ratio that holds. Prints min / median / max of the ratios of each pair.
#
#   lapsa     CPU over a span, against floor_stopwatch (a bare Qt window whose 50 px
#             QLabel is set every 50 ms), under Xvfb; and the instructions callgrind
#             counts over the same span
#   tavro     at each size (10^3, 10^4, 10^5 items of bench/cli/varied_calendar.py):
#             list --json against sqlite3 -json of the same rows, and its peak memory
#             against plain list; import's peak memory against the file, and its CPU
#             against python3-icalendar reading the file; a re-import of the unchanged
#             file against the first import; export against sqlite3 writing the same
#             rows and copies to a file, and against python3-icalendar writing the rows
#             as to-dos, and its peak memory against the file written; and the growth of
#             each figure from one size to the next.
#
# Usage: bench/floor_ratios.py [--bin DIR] [--rounds N] [--sizes 1000,10000,100000]
#                              [--seconds S] [--only lapsa|tavro] [--keep DIR]
# CPU is user plus system time of the finished process (tavro) or of all its threads
# over the span (the windows). Peak memory is the largest resident set (ru_maxrss).
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PYTHON = "/usr/bin/python3"


def run(argv, stdout=subprocess.DEVNULL, cwd=None):
    """Runs a command to its end; returns (CPU seconds, peak RSS in KiB, exit status)."""
    out = open(stdout, "wb") if isinstance(stdout, str) else stdout
    try:
        process = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL, cwd=cwd)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = status
    finally:
        if isinstance(stdout, str):
            out.close()
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def spread(values):
    values = sorted(values)
    return values[0], statistics.median(values), values[-1]


def show(label, values, unit="x", target=""):
    low, mid, high = spread(values)
    text = "%-64s %8.2f %s  (%.2f - %.2f)" % (label, mid, unit, low, high)
    if target:
        text += "   target %s" % target
    print(text, flush=True)
    return mid


def paired(rounds, a, b, prepare=None):
    """Runs a() and b() in turn; returns the lists of a's and b's results."""
    results_a, results_b = [], []
    for _ in range(rounds):
        if prepare:
            prepare()
        results_a.append(a())
        if prepare:
            prepare()
        results_b.append(b())
    return results_a, results_b


# --- lapsa ------------------------------------------------------------------------------

class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                sys.exit("Xvfb did not start")
            number += chunk
        os.close(read)
        self.display = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


def thread_cpu_ns(pid):
    """CPU time of every thread of a process, in nanoseconds (schedstat's first figure)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def window_cpu(program, env, seconds, work, xvfb_pid):
    """CPU of a running window over `seconds` after it settled, in percent of one core,
    and the X server's over the same span."""
    process = subprocess.Popen([program], env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(2)
    p0, x0, t0 = thread_cpu_ns(process.pid), thread_cpu_ns(xvfb_pid), time.monotonic()
    time.sleep(seconds)
    p1, x1, t1 = thread_cpu_ns(process.pid), thread_cpu_ns(xvfb_pid), time.monotonic()
    process.terminate()
    process.wait()
    span = (t1 - t0) * 1e9
    return 100 * (p1 - p0) / span, 100 * (x1 - x0) / span


def window_instructions(program, env, seconds, work):
    """Instructions over `seconds` of a settled window, counted by callgrind."""
    out = os.path.join(work, "callgrind.%s" % os.path.basename(program))
    process = subprocess.Popen(["valgrind", "--tool=callgrind", "--instr-atstart=no",
                                "--callgrind-out-file=" + out, program],
                               env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(10)  # valgrind starts slowly
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run(["callgrind_control", "-i", "on", str(process.pid)], check=True, **quiet)
    time.sleep(seconds)
    subprocess.run(["callgrind_control", "-d", str(process.pid)], check=True, **quiet)
    process.send_signal(signal.SIGTERM)
    process.wait()
    with open(out + ".1") as f:
        for line in f:
            if line.startswith("totals:"):
                return int(line.split()[1])
    sys.exit("no totals in the callgrind dump of " + program)


def measure_lapsa(args, work):
    lapsa = os.path.join(args.bin, "lapsa")
    floor = os.path.join(args.bin, "floor_stopwatch")
    for program in (lapsa, floor):
        if not os.access(program, os.X_OK):
            sys.exit("missing %s (build it first)" % program)
    xvfb = Xvfb()
    env = dict(os.environ, DISPLAY=xvfb.display, QT_QPA_PLATFORM="xcb", LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"))
    env.pop("WAYLAND_DISPLAY", None)
    pid = xvfb.process.pid
    try:
        print("lapsa, under Xvfb without a window manager, %d s spans, %d pairs" % (args.seconds, args.rounds))
        a, b = paired(args.rounds, lambda: window_cpu(lapsa, env, args.seconds, work, pid),
                      lambda: window_cpu(floor, env, args.seconds, work, pid))
        show("  lapsa CPU, % of one core", [x[0] for x in a], "%")
        show("  floor_stopwatch CPU, % of one core", [x[0] for x in b], "%")
        show("  X server CPU beside lapsa / beside the floor", [x[1] / y[1] for x, y in zip(a, b)])
        show("lapsa CPU / floor_stopwatch", [x[0] / y[0] for x, y in zip(a, b)], "x", "<= 0.7")
        if shutil.which("valgrind") and not args.no_callgrind:
            ia = window_instructions(lapsa, env, args.seconds, work)
            ib = window_instructions(floor, env, args.seconds, work)
            print("%-64s %8.0f M against %.0f M" % ("  instructions over the span (callgrind)", ia / 1e6, ib / 1e6))
            show("lapsa instructions / floor_stopwatch's", [ia / ib], "x", "<= 1")
    finally:
        xvfb.stop()


# --- tavro ------------------------------------------------------------------------------

PYTHON_READ = """
import sys, icalendar
calendar = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
for component in calendar.walk():
    if component.name in ("VTODO", "VEVENT"):
        component.get("SUMMARY"); component.get("DUE"); component.get("DTSTART")
"""

PYTHON_WRITE = """
import sys, sqlite3, datetime, icalendar
db = sqlite3.connect(sys.argv[1])
calendar = icalendar.Calendar()
calendar.add("prodid", "-//floor//EN"); calendar.add("version", "2.0")
for row in db.execute("SELECT ID, isOver, noticeTime, noticeInterval, noticeContent, noticeAddTime FROM INFO"):
    todo = icalendar.Todo()
    todo.add("uid", "floor-%d" % row[0])
    todo.add("summary", row[4])
    todo.add("due", datetime.datetime.fromtimestamp(row[2], datetime.timezone.utc))
    todo.add("created", datetime.datetime.fromtimestamp(row[5], datetime.timezone.utc))
    todo.add("status", "COMPLETED" if row[1] else "NEEDS-ACTION")
    calendar.add_component(todo)
open(sys.argv[2], "wb").write(calendar.to_ical())
"""

SQLITE_JSON = ("SELECT ID, noticeTime, noticeInterval, noticeContent, isOver, noticeAddTime FROM INFO "
               "WHERE isOver = 0 ORDER BY ID;")
SQLITE_EXPORT = ("SELECT I.*, C.COPY FROM INFO I LEFT JOIN CALENDAR_UID U ON U.ID = I.ID "
                 "LEFT JOIN CALENDAR_COPY C ON C.UID = U.UID ORDER BY I.ID;")


class Size:
    """The files and stores of one size, made once."""

    def __init__(self, count, tavro, work):
        self.count = count
        self.dir = os.path.join(work, str(count))
        os.makedirs(self.dir, exist_ok=True)
        self.calendar = os.path.join(self.dir, "calendar.ics")
        with open(self.calendar, "wb") as f:
            subprocess.run([PYTHON, os.path.join(HERE, "cli", "varied_calendar.py"), str(count)], stdout=f, check=True)
        # A store as the helper leaves it at its first start: table INFO, no reminders.
        self.empty = os.path.join(self.dir, "empty.db")
        run([tavro, "--db", self.empty, "add", "x"])
        run([tavro, "--db", self.empty, "delete", "1"])
        self.imported = os.path.join(self.dir, "imported.db")
        shutil.copy(self.empty, self.imported)
        if run([tavro, "--db", self.imported, "import", self.calendar])[2] != 0:
            sys.exit("tavro could not import " + self.calendar)
        self.scratch = os.path.join(self.dir, "scratch.db")
        self.out = os.path.join(self.dir, "out")

    def fresh(self, source):
        return lambda: shutil.copy(source, self.scratch)


def measure_tavro(args, work):
    tavro = os.path.join(args.bin, "tavro")
    if not os.access(tavro, os.X_OK):
        sys.exit("missing %s (build it first)" % tavro)
    os.environ.setdefault("TZ", "UTC")
    figures = {}  # name -> {count: median}
    rounds = args.rounds

    def record(name, count, value):
        figures.setdefault(name, {})[count] = value

    for count in args.sizes:
        size = Size(count, tavro, work)
        file_bytes = os.path.getsize(size.calendar)
        print("tavro at %d items (%.1f MB calendar), %d pairs" % (count, file_bytes / 1e6, rounds), flush=True)
        json_out = size.out + ".json"
        a, b = paired(rounds, lambda: run([tavro, "--db", size.imported, "list", "--json"], json_out),
                      lambda: run(["sqlite3", "-json", size.imported, SQLITE_JSON], json_out))
        record("list", count, show("  list --json / sqlite3 -json, CPU", [x[0] / y[0] for x, y in zip(a, b)],
                                   "x", "<= 3"))
        plain, _ = paired(rounds, lambda: run([tavro, "--db", size.imported, "list"], size.out + ".txt"), lambda: None)
        record("list-rss", count, show("  list --json peak memory / plain list's",
                                       [x[1] / y[1] for x, y in zip(a, plain)], "x", "<= 1.5"))
        show("  list --json peak memory, MiB", [x[1] / 1024 for x in a], "MiB")

        first, floor = paired(rounds, lambda: run([tavro, "--db", size.scratch, "import", size.calendar]),
                              lambda: run([PYTHON, "-c", PYTHON_READ, size.calendar]), size.fresh(size.empty))
        record("import-rss", count, show("  import peak memory / file size",
                                         [x[1] * 1024 / file_bytes for x in first], "x", "<= 3"))
        show("  import peak memory, MiB", [x[1] / 1024 for x in first], "MiB")
        record("import", count, show("  import / python3-icalendar reading the file, CPU",
                                     [x[0] / y[0] for x, y in zip(first, floor)]))
        again, first = [], []
        for _ in range(rounds):
            shutil.copy(size.imported, size.scratch)
            again.append(run([tavro, "--db", size.scratch, "import", size.calendar]))
            shutil.copy(size.empty, size.scratch)
            first.append(run([tavro, "--db", size.scratch, "import", size.calendar]))
        record("reimport", count, show("  re-import of the unchanged file / first import, CPU",
                                       [x[0] / y[0] for x, y in zip(again, first)], "x", "<= 0.8"))
        show("  first import, CPU seconds", [x[0] for x in first], "s")

        ics_out = size.out + ".ics"
        exported, floor = paired(rounds, lambda: run([tavro, "--db", size.scratch, "export", ics_out]),
                                 lambda: run(["sqlite3", size.scratch, SQLITE_EXPORT], size.out + ".rows"),
                                 size.fresh(size.imported))
        written = os.path.getsize(ics_out)
        record("export", count, show("  export / sqlite3 SELECT of the rows and copies to a file, CPU",
                                     [x[0] / y[0] for x, y in zip(exported, floor)], "x", "<= 10"))
        python, _ = paired(rounds, lambda: run([PYTHON, "-c", PYTHON_WRITE, size.imported, size.out + ".py.ics"]),
                           lambda: None)
        show("  export / python3-icalendar writing the rows as to-dos, CPU",
             [x[0] / y[0] for x, y in zip(exported, python)])
        record("export-rss", count, show("  export peak memory / file written (%.1f MB)" % (written / 1e6),
                                         [x[1] * 1024 / written for x in exported], "x", "<= 3"))
        show("  export peak memory, MiB", [x[1] / 1024 for x in exported], "MiB")
        show("  export, CPU seconds", [x[0] for x in exported], "s")
        if not args.keep:
            shutil.rmtree(size.dir)

    if len(args.sizes) > 1:
        print("growth of each median from one size to the next (x%d items):" % (args.sizes[1] // args.sizes[0]))
        for name, by_count in figures.items():
            steps = ["%.2f" % (by_count[b] / by_count[a]) for a, b in zip(args.sizes, args.sizes[1:])
                     if a in by_count and b in by_count and by_count[a] > 0]
            print("  %-20s %s" % (name, " then ".join(steps)))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--sizes", default="1000,10000,100000")
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--only", choices=["lapsa", "tavro"])
    parser.add_argument("--no-callgrind", action="store_true")
    parser.add_argument("--keep", help="keep the generated files and stores in this folder")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)
    args.sizes = [int(s) for s in args.sizes.split(",")]
    # A desktop session has a bus; without one each Qt program would start its own.
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS") and shutil.which("dbus-run-session"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", PYTHON] + sys.argv)
    work = args.keep or tempfile.mkdtemp(prefix="floor-ratios.")
    os.makedirs(work, exist_ok=True)
    print("load average at the start: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    try:
        if args.only != "tavro":
            measure_lapsa(args, work)
        if args.only != "lapsa":
            measure_tavro(args, work)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print("load average at the end: %s" % " ".join(open("/proc/loadavg").read().split()[:3]))


if __name__ == "__main__":
    main()
