#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Schedules nobody wrote by hand: tavro's sync against a real Radicale, interrupted.

schedule_explorer.py TAVRO WRITE_PATHS SCHEDULES SEED [STORES]
schedule_explorer.py TAVRO WRITE_PATHS case NAME     (one of CASES, written by hand)

Two stores (or STORES) and a phone (python3-caldav) share one calendar. Each schedule
makes a few writes anywhere, then runs `tavro sync` on one store through a proxy of our
own that, at one random request boundary (before sending a request on, after the server
answered and before the client reads it, in the middle of the body), stops the exchange
and does one random thing: a write on a store through a random path (tavro's verbs, and
the helper's through WRITE_PATHS), a write by the phone (edit, finish, delete, new, a
foreign property), a kill of the client, or a dropped connection. Then every store syncs
until nothing moves, and the schedule is checked:
  - every acknowledged edit is on every replica, or a later write took its place, or a
    conflict was reported (the server's value kept);
  - no deleted task is back unless a writer changed it (an edit beats a delete);
  - a reminder the task list's undo put back is on every replica;
  - the stores and the server hold the same tasks, no UID twice;
  - one more sync moves nothing; PRAGMA integrity_check passes.
Prints one line per violation and ends with "N passed, M failed" (one per schedule).

A seed gives one run: every choice comes from it and is made on what the stores and the
server hold (in a fixed order), the interleaving is set by the proxy's request boundaries
alone (the explorer acts only while the exchange is held, and goes on only once the proxy
has finished with it), and the stores' identities and Radicale's hashing are fixed. With
EXPLORER_RECORD=FILE each schedule's course (its plan, its writes, every command and how it
ended, what each sync moved) is written to FILE; EXPLORER_REPLAY=FILE runs the same seed again, stops after the last
schedule FILE holds, and says where the run left the recorded one. EXPLORER_VERBOSE=1
prints a violation's schedule, reports and rows; EXPLORER_STOP=1 ends the run at the first
and keeps its folder, as EXPLORER_KEEP=1 keeps any.
"""
import hashlib
import http.client
import http.server
import json
import os
import random
import shutil
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

import caldav

PYTHON = "/usr/bin/python3"
TAVRO, WRITE_PATHS = sys.argv[1], sys.argv[2]
CASE = sys.argv[4] if sys.argv[3] == "case" else None
SCHEDULES, SEED = (1, 0) if CASE else (int(sys.argv[3]), int(sys.argv[4]))
STORES = int(sys.argv[5]) if len(sys.argv) > 5 else 2
rng = random.Random(SEED)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Proxy:
    """Passes every exchange on to Radicale; one planned exchange stops at its boundary."""

    def __init__(self, upstream):
        self.upstream = upstream
        self.plan = None  # (request index, boundary)
        self.count = 0
        self.paused = threading.Event()
        self.resume = threading.Event()
        self.drop = False
        self.lock = threading.Lock()
        self.idle = threading.Condition(self.lock)
        self.active = 0  # exchanges under way
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def handle_any(self):
                with proxy.lock:
                    proxy.active += 1
                try:
                    self.exchange()
                except (ConnectionAbortedError, BrokenPipeError, ConnectionResetError):
                    self.close_connection = True
                finally:
                    with proxy.lock:
                        proxy.active -= 1
                        proxy.idle.notify_all()

            def exchange(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                with proxy.lock:
                    index = proxy.count
                    proxy.count += 1
                    boundary = proxy.plan[1] if proxy.plan and proxy.plan[0] == index else None
                if boundary == "before" and proxy.stop_here():
                    return
                upstream = http.client.HTTPConnection("127.0.0.1", proxy.upstream, timeout=30)
                headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
                upstream.request(self.command, self.path, body=body, headers=headers)
                answer = upstream.getresponse()
                data = answer.read()
                upstream.close()
                if boundary == "answered" and proxy.stop_here():
                    return
                head = "HTTP/1.1 %d %s\r\n" % (answer.status, answer.reason)
                for k, v in answer.getheaders():
                    if k.lower() not in ("content-length", "transfer-encoding", "connection"):
                        head += "%s: %s\r\n" % (k, v)
                head += "Content-Length: %d\r\n\r\n" % len(data)
                whole = head.encode("latin-1") + data
                # Halfway through the body, or through the head of an answer without one (an
                # answer sent whole would let the client go on while the explorer acts).
                half = len(head) + len(data) // 2 if len(data) > 1 else len(head) // 2
                if boundary == "mid-body":
                    self.wfile.write(whole[:half])
                    self.wfile.flush()
                    if proxy.stop_here():
                        return
                    self.wfile.write(whole[half:])
                else:
                    self.wfile.write(whole)

            do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = do_OPTIONS = handle_any
            do_POST = do_PROPPATCH = handle_any

        class QuietServer(http.server.ThreadingHTTPServer):
            def handle_error(self, request, client_address):
                pass  # a client killed or a connection dropped on purpose

        self.server = QuietServer(("127.0.0.1", free_port()), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop_here(self):
        """Stops the exchange until the explorer has acted; True: the connection is dropped."""
        self.paused.set()
        self.resume.wait(60)
        if self.drop:
            raise ConnectionAbortedError("dropped on purpose")
        return False

    def settle(self):
        """Waits until no exchange is under way: one held when its client was killed still
        reaches the server, and does so before anything else happens."""
        with self.lock:
            self.idle.wait_for(lambda: self.active == 0, 60)

    def arm(self, plan):
        with self.lock:
            self.plan, self.count = plan, 0
        self.paused.clear()
        self.resume.clear()
        self.drop = False


def start_radicale(folder):
    port = free_port()
    os.makedirs(folder + "/data")
    with open(folder + "/users", "w") as f:
        f.write("alice:secret\n")
    with open(folder + "/config", "w") as f:
        f.write(
            "[server]\nhosts = 127.0.0.1:%d\n[auth]\ntype = htpasswd\nhtpasswd_filename = %s/users\n"
            "htpasswd_encryption = plain\n[storage]\nfilesystem_folder = %s/data\n[logging]\nlevel = warning\n"
            % (port, folder, folder)
        )
    log = open(folder + "/radicale.log", "w")
    # Its listings come in the order of its sets and dicts: the same in every run.
    process = subprocess.Popen([PYTHON, "-m", "radicale", "--config", folder + "/config"], stdout=log, stderr=log,
                               env=dict(os.environ, PYTHONHASHSEED="0"))
    for _ in range(300):
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return process, port
        except OSError:
            time.sleep(0.1)
    sys.exit("Radicale did not start")


class Replica:
    def __init__(self, root, name, url):
        self.name = name
        self.root = root
        self.calls = []
        self.home = os.path.join(root, name)
        os.makedirs(self.home + "/tavro")
        self.db = self.home + "/tavro/notice.db"
        self.env = dict(os.environ, XDG_DATA_HOME=self.home, TAVRO_USER_RUNTIME_DIR=self.home + "/runtime", TZ="UTC",
                        LC_ALL="C.UTF-8")
        self.step = self.home + "/undo-step"
        self.url = url
        self.step_uid = None  # the UID of the reminder the undo step names

    def fix_identity(self):
        """The store's identity, which its reminders' UIDs carry, made the seed's own before
        any reminder has one: the same UIDs, and so the same order on the server, every run."""
        identity = hashlib.sha256(("%d %s" % (SEED, self.name)).encode()).hexdigest()[:32]
        c = sqlite3.connect(self.db, timeout=30)
        try:
            with c:
                c.execute("UPDATE STORE_IDENTITY SET IDENTITY = ?", (identity,))
        finally:
            c.close()

    def tavro(self, *args, timeout=60):
        return self.ran(args, subprocess.run(
            [TAVRO, "--db", self.db, *args], env=self.env, capture_output=True, text=True, timeout=timeout
        ))

    def helper(self, *args):
        return self.ran(args, subprocess.run([WRITE_PATHS, *args], env=self.env, capture_output=True, text=True,
                                             timeout=60))

    def ran(self, args, result):
        """Every command and how it ended, for the schedule's course."""
        self.calls.append([self.name] + [a.replace(self.root, "").replace(self.url, "URL/") for a in args] + [result.returncode])
        return result

    def query(self, sql, args=()):
        c = sqlite3.connect(self.db, timeout=30)
        try:
            return c.execute(sql, args).fetchall()
        finally:
            c.close()

    def uid_of(self, id_):
        """The UID the reminder has or (before its first upload) will have."""
        for sql in ("SELECT UID FROM SYNC_ITEM WHERE ID = ? AND UID IS NOT NULL",
                    "SELECT UID FROM CALENDAR_UID WHERE ID = ? ORDER BY rowid DESC"):
            found = self.query(sql, (id_,))
            if found:
                return found[0][0]
        identity = self.query("SELECT IDENTITY FROM STORE_IDENTITY")
        return "tavro-%s-%d@tavro" % (identity[0][0], id_) if identity else None

    def state(self):
        """UID -> [(text, finished, due, rule)] of every reminder."""
        out = {}
        rows = self.query(
            "SELECT INFO.ID, UID, noticeContent, isOver, noticeTime, COALESCE(RULE, '') FROM INFO "
            "LEFT JOIN SYNC_ITEM ON SYNC_ITEM.ID = INFO.ID LEFT JOIN RECURRENCE ON RECURRENCE.ID = INFO.ID"
        )
        for id_, uid, text, over, due, rule in rows:
            out.setdefault(uid or "untracked-%d" % id_, []).append((text, bool(over), due, rule))
        return out

    def targets(self, in_flight):
        """Pending reminders to write to: those with changes still to send, when asked."""
        # Only those whose UID is settled: the next sync gives a put-back one a UID of its own.
        sql = ("SELECT INFO.ID FROM INFO JOIN SYNC_ITEM ON INFO.ID = SYNC_ITEM.ID WHERE DELETED = 0 AND isOver = 0"
               " AND UID IS NOT NULL")
        if in_flight:
            sql += " AND CHANGES != SYNCED"
        sql += " ORDER BY INFO.ID"
        return [row[0] for row in self.query(sql)]

    def series(self, id_):
        return self.query("SELECT * FROM INFO LEFT JOIN RECURRENCE ON RECURRENCE.ID = INFO.ID WHERE INFO.ID = ?", (id_,))

    def repeats(self, id_):
        return bool(self.query("SELECT 1 FROM RECURRENCE WHERE ID = ?", (id_,)))

    def integrity(self):
        return self.query("PRAGMA integrity_check")[0][0]


def sync_report(result):
    try:
        return json.loads(result.stdout)
    except ValueError:
        return None


RULES = {"daily": "FREQ=DAILY", "weekly": "FREQ=WEEKLY", "FREQ=DAILY": "FREQ=DAILY",
         "FREQ=WEEKLY;BYDAY=MO": "FREQ=WEEKLY", "none": ""}
MOVED = ("uploaded", "downloaded", "deleted_here", "deleted_on_server")


class Explorer:
    def __init__(self, root):
        self.radicale, port = start_radicale(root + "/radicale")
        self.proxy = Proxy(port)
        self.server = "http://127.0.0.1:%d/" % port
        self.replicas = [Replica(root, "store%d" % i, "http://127.0.0.1:%d/" % self.proxy.port) for i in range(STORES)]
        for r in self.replicas:
            added = r.tavro("account", "add", r.url, "--user", "alice", "--password-command", "echo secret",
                            "--calendar", "Explorer")
            if added.returncode != 0:
                sys.exit("account add failed: " + added.stderr)
            r.fix_identity()
        calendar_url = added.stdout.strip().split(" at ")[-1].split(" ")[0].replace(str(self.proxy.port), str(port))
        self.phone = caldav.DAVClient(self.server, username="alice", password="secret").calendar(url=calendar_url)
        self.counter = 0
        self.phone_calls = []
        self.phone_new = None  # the UID of the task the phone made last
        self.violations = 0
        self.plan = self.journal = self.reports = None
        self.injected = {}
        self.record = open(os.environ["EXPLORER_RECORD"], "w") if os.environ.get("EXPLORER_RECORD") else None
        self.replay = None
        if os.environ.get("EXPLORER_REPLAY"):
            with open(os.environ["EXPLORER_REPLAY"]) as f:
                self.replay = [line.rstrip("\n") for line in f]
        self.left = None  # the schedule where the replay left the recorded run
        self.accepted = {}  # UID -> (text, finished) as the last check found them everywhere
        for r in self.replicas:
            for _ in range(3):
                r.tavro("add", self.fresh("new"), "--at", "+2h")
        self.quiesce([])
        self.accepted = {uid: copies[0] for uid, copies in self.server_state().items()}

    def fresh(self, what):
        self.counter += 1
        return "%s %d" % (what, self.counter)

    # --- writes, each noted in the journal as (what, uid, value, writer) once acknowledged
    def local_write(self, r, journal, in_flight=False, kind=None, id_=None):
        kind = kind or rng.choice(["edit", "dialog", "done", "tasklist-finish", "popup-finish", "delete",
                                   "tasklist-delete", "undo", "snooze", "popup-later", "every", "due", "repeat",
                                   "tavro-repeat", "add", "import", "account-save"])
        writer = r.name + "/" + kind
        note = lambda what, uid, value=None: journal.append((what, uid, value, writer))
        if kind == "add":
            r.tavro("add", self.fresh("new"), "--at", "+2h")
            return
        if kind == "import":
            path = r.home + "/import.ics"
            uid = "imported-%d-%d@explorer" % (SEED, self.counter)
            with open(path, "w") as f:
                f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Explorer//EN\r\nBEGIN:VTODO\r\nUID:%s\r\n"
                        "DTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE:20300101T090000Z\r\nEND:VTODO\r\n"
                        "END:VCALENDAR\r\n" % (uid, self.fresh("imported")))
            r.helper("import", path)
            return
        if kind == "account-save":
            # 同步设置 saved again with another password source: the same account. Never
            # while a sync of the store runs: the dialog's save waits for none.
            if not in_flight and r.helper("account-save", r.db, r.url, "Explorer").returncode == 0:
                note("account", None)
            return
        if kind == "undo":
            if os.path.exists(r.step):
                uid = r.step_uid
                with open(r.step) as f:
                    step, id_ = f.readline().strip(), int(f.readline())
                # A finish taken back changes nothing the server was told; a delete taken back
                # puts the reminder back, which is followed by its row (put_back).
                if r.helper("tasklist-undo", r.step).returncode == 0:
                    note("revive" if step == "deleted" else "touch", uid, step)
                    if step == "deleted":
                        self.put_back.append((journal, len(journal) - 1, r, id_))
                os.remove(r.step)
            return
        if id_ is None:
            ids = r.targets(in_flight) or r.targets(False)
            if not ids:
                return
            id_ = rng.choice(ids)
        uid = r.uid_of(id_)
        ok = lambda result: result.returncode == 0
        if kind in ("edit", "dialog"):
            text = self.fresh("edit")
            if ok(r.tavro("edit", str(id_), "--text", text) if kind == "edit" else r.helper("dialog-edit", str(id_), text)):
                note("text", uid, text)
        elif kind in ("done", "tasklist-finish", "popup-finish"):
            repeats = r.repeats(id_)  # moves on to its next occurrence instead
            done = {"done": lambda: r.tavro("done", str(id_)),
                    "tasklist-finish": lambda: r.helper("tasklist-finish", str(id_), r.step),
                    "popup-finish": lambda: r.helper("popup-finish", str(id_))}[kind]()
            if ok(done):
                note("touch" if repeats else "finish", uid, True)
                if kind == "tasklist-finish":
                    r.step_uid = uid
        elif kind in ("delete", "tasklist-delete"):
            if ok(r.tavro("delete", str(id_)) if kind == "delete" else r.helper("tasklist-delete", str(id_), r.step)):
                note("delete", uid)
                if kind == "tasklist-delete":
                    r.step_uid = uid
        elif kind == "due":
            due = 1899999960 + 60 * rng.randint(0, 100000)  # whole minutes, as --at takes them
            repeats = r.repeats(id_)  # a series keeps its own times there: the pop-up moves here only
            if ok(r.tavro("edit", str(id_), "--at", time.strftime("%Y-%m-%dT%H:%MZ", time.gmtime(due)))):
                note("touch" if repeats else "due", uid, due)
        elif kind in ("repeat", "tavro-repeat"):
            rule = rng.choice(["FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO"] if kind == "repeat" else ["daily", "weekly", "none"])
            before = r.series(id_)
            done = r.helper("repeat", str(id_), rule) if kind == "repeat" else r.tavro("edit", str(id_), "--repeat", rule)
            # The rule it already had, from the same start, changes nothing: nothing is owed to
            # the server, and another store's change of the rule meanwhile rightly stands.
            if ok(done) and r.series(id_) != before:
                note("rule", uid, RULES[rule])
        else:
            {"snooze": lambda: r.tavro("snooze", str(id_), "10m"),
             "popup-later": lambda: r.helper("popup-later", str(id_)),
             "every": lambda: r.tavro("edit", str(id_), "--every", rng.choice(["5", "10", "none"]))}[kind]()
            note("touch", uid)

    def phone_write(self, journal, kind=None, uid=None):
        try:
            todos = sorted(self.phone.todos(include_completed=False), key=lambda t: str(t.icalendar_component.get("UID")))
        except Exception:
            return
        kind = kind or rng.choice(["edit", "finish", "delete", "new", "foreign"])
        self.phone_calls.append(["phone", kind, len(todos)])
        if uid:
            todos = [t for t in todos if str(t.icalendar_component.get("UID")) == uid]
        if kind == "new" or not todos:
            uid = self.phone_new = "phone-%d-%d@explorer" % (SEED, self.counter)
            self.phone.save_todo(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:%s\r\n"
                "DTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE:20300101T090000Z\r\nDESCRIPTION:kept\r\n"
                "END:VTODO\r\nEND:VCALENDAR\r\n" % (uid, self.fresh("phone new"))
            )
            return
        todo = rng.choice(todos)
        c = todo.icalendar_component
        uid = str(c.get("UID"))
        self.phone_calls[-1].append(uid)
        if kind == "delete":
            todo.delete()
            journal.append(("delete", uid, None, "phone"))
            return
        if kind == "edit":
            text = self.fresh("phone edit")
            c.pop("SUMMARY", None)
            c.add("SUMMARY", text)
            journal.append(("text", uid, text, "phone"))
        elif kind == "finish":
            c.pop("STATUS", None)
            c.add("STATUS", "COMPLETED")
            journal.append(("touch" if "RRULE" in c else "finish", uid, True, "phone"))
        else:
            c.pop("X-PHONE-NOTE", None)
            c.add("X-PHONE-NOTE", self.fresh("note"))
            journal.append(("touch", uid, None, "phone"))
        todo.save()

    def any_write(self, journal, syncing, in_flight):
        if rng.random() < 0.25:
            self.phone_write(journal)
        else:
            # Most often on the store that syncs, and on what it is sending.
            self.local_write(syncing if rng.random() < 0.7 else rng.choice(self.replicas), journal, in_flight)

    # --- one schedule
    def run(self, number):
        for r in self.replicas:
            r.calls = []
        self.phone_calls = []
        self.put_back = []  # (journal, index, replica, row ID) of reminders the undo put back
        journal = []
        reports = []
        syncing = rng.choice(self.replicas)
        for _ in range(rng.randint(1, 3)):
            self.any_write(journal, syncing, False)
        plan = (rng.choice([0, 0, 1, 1, 2, 3, 4]), rng.choice(["before", "answered", "mid-body"]))
        action = rng.choice(["write", "write", "write", "write", "kill", "drop"])
        self.plan = (plan, action, syncing.name)
        self.journal = journal
        self.reports = reports
        self.proxy.arm(plan)
        client = subprocess.Popen([TAVRO, "--db", syncing.db, "sync", "--json", "--confirm-deletes"],
                                  env=syncing.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        while client.poll() is None and not self.proxy.paused.wait(0.05):
            pass
        if self.proxy.paused.is_set():
            self.follow_put_back()  # the sync gave the rows their UIDs before its first request
            journal.append(("paused", None, None, action))
            key = action + " at " + plan[1]
            self.injected[key] = self.injected.get(key, 0) + 1
            if action == "write":
                self.any_write(journal, syncing, True)
            elif action == "kill":
                client.send_signal(signal.SIGKILL)
            else:
                self.proxy.drop = True
            self.proxy.resume.set()
        out, _ = client.communicate(timeout=120)
        self.proxy.settle()
        report = sync_report(subprocess.CompletedProcess([], 0, out, ""))
        if report:
            reports.append(report)
        self.proxy.arm(None)
        self.quiesce(reports)
        self.follow(number, journal, reports)
        self.check(number, journal, reports)

    def follow(self, number, journal, reports):
        """Records the schedule's course, or compares it with the recorded one."""
        calls = [call for r in self.replicas for call in r.calls] + self.phone_calls
        course = json.dumps([number, self.plan, journal, calls, [[r.get(k, 0) for k in MOVED] for r in reports]])
        if self.record:
            self.record.write(course + "\n")
            self.record.flush()
        if self.replay is not None and number < len(self.replay) and course != self.replay[number] and not self.left:
            self.left = number
            print("the replay left the recorded run at schedule %d:\n   recorded %s\n   now      %s"
                  % (number, self.replay[number], course), flush=True)

    def run_case(self, steps):
        """One schedule written by hand: (writer, kind, "task") writes, the task being the one
        the phone made last, and ("sync", store) in between."""
        journal = []
        reports = []
        self.put_back = []
        self.plan, self.journal, self.reports = CASE, journal, reports
        for name, what, *target in steps:
            task = self.phone_new if target else None
            if name == "phone":
                self.phone_write(journal, what, task)
                continue
            r = next(r for r in self.replicas if r.name == (what if name == "sync" else name))
            if name == "sync":
                reports.append(sync_report(r.tavro("sync", "--json", "--confirm-deletes")))
                continue
            ids = r.query("SELECT ID FROM SYNC_ITEM WHERE UID = ? AND DELETED = 0", (task,)) if task else [(None,)]
            self.local_write(r, journal, kind=what, id_=ids[0][0])
        self.quiesce(reports)
        self.check(0, journal, reports)

    def quiesce(self, reports):
        for _ in range(6):
            moved = False
            for r in self.replicas:
                report = sync_report(r.tavro("sync", "--json", "--confirm-deletes"))
                if report is None:
                    moved = True
                    continue
                reports.append(report)
                moved = moved or any(report.get(k, 0) for k in MOVED)
            if not moved:
                return

    def violation(self, number, text):
        self.violations += 1
        print("schedule %d (seed %d): %s" % (number, SEED, text), flush=True)
        if os.environ.get("EXPLORER_STOP"):
            for r in self.replicas:
                result = r.tavro("sync", "--json")
                print("  ", r.name, "sync:", result.returncode, result.stderr.strip(), flush=True)
            raise Stopped()
        if os.environ.get("EXPLORER_VERBOSE"):
            print("   journal:", self.journal, "plan:", self.plan, flush=True)
            print("   reports:", self.reports, flush=True)
            for r in self.replicas:
                print("  ", r.name, [row for row in r.query("SELECT ID, UID, HREF, ETAG, CHANGES, SYNCED, DELETED, "
                                                            "USER_DUE, AGREED_DUE FROM SYNC_ITEM") if row[1] in text],
                      r.query("SELECT * FROM SYNC_CALENDAR"), flush=True)
            for todo in self.phone.todos(include_completed=True):
                if str(todo.icalendar_component.get("UID")) in text:
                    print("   server:", todo.url, todo.data.replace("\r\n", "|"), flush=True)

    def server_state(self):
        state = {}
        for todo in self.phone.todos(include_completed=True):
            c = todo.icalendar_component
            rule = c.get("RRULE")
            state.setdefault(str(c.get("UID")), []).append(
                (str(c.get("SUMMARY")), str(c.get("STATUS", "")) == "COMPLETED",
                 "FREQ=" + rule["FREQ"][0] if rule else ""))
        return state

    def follow_put_back(self):
        """Names each reminder the undo put back by the UID its row has once a sync gave it one.
        That is the UID its task had at the delete unless an edit elsewhere beat the delete
        meanwhile: the task then came back here as another reminder, and a UID the phone or a
        calendar file gave goes with its task (CALENDAR_UID), so the row put back is another
        reminder now, with a UID of its own (ReminderUid of its ID). It must be on every replica
        under that one; the task it was, whatever became of it, is no longer its to keep."""
        for entry in list(self.put_back):
            journal, index, r, id_ = entry
            uid = r.query("SELECT UID FROM SYNC_ITEM JOIN INFO USING (ID) WHERE ID = ? AND UID IS NOT NULL", (id_,))
            if uid:
                journal[index] = journal[index][:1] + (uid[0][0],) + journal[index][2:]
                self.put_back.remove(entry)

    def check(self, number, journal, reports):
        self.follow_put_back()
        server = self.server_state()
        stores = {r.name: r.state() for r in self.replicas}
        for uid, copies in server.items():
            if len(copies) > 1:
                self.violation(number, "UID %s twice on the server" % uid)
        for name, rows in stores.items():
            for uid, copies in rows.items():
                if len(copies) > 1 or uid.startswith("untracked"):
                    self.violation(number, "%s holds %s %d times, or untracked" % (name, uid, len(copies)))
            if set(rows) != set(server):
                self.violation(number, "%s and the server differ: %s" % (name, sorted(set(rows) ^ set(server))[:4]))
            for uid in set(rows) & set(server):
                if rows[uid][0][:2] != server[uid][0][:2]:
                    self.violation(number, "%s and the server disagree on %s: %r / %r" % (name, uid, rows[uid][0][:2], server[uid][0][:2]))
        reported = bool([line for report in reports for line in report.get("conflicts", [])])
        # A conflict excuses only a task that two writers changed in this schedule.
        def conflicted_on(uid):
            return reported and len({w.split("/")[0] for _, u, _, w in journal if u == uid}) > 1
        accounts = [i for i, e in enumerate(journal) if e[0] == "account"]
        def later(i, uid, kinds):
            return any(u == uid and w in kinds for w, u, _, _ in journal[i + 1 :])
        def touched(uid, kinds):
            return any(u == uid and w in kinds for w, u, _, _ in journal)
        for i, (what, uid, value, writer) in enumerate(journal):
            there = server.get(uid, [None])[0]
            conflicted = conflicted_on(uid)
            if what == "text" and there and there[0] != value and not later(i, uid, ("text", "delete")) and not conflicted:
                self.violation(number, "the edit %r of %s by %s is lost (now %r)" % (value, uid, writer, there[0]))
            elif what == "text" and not there and not touched(uid, ("delete",)):
                self.violation(number, "%s, edited by %s, is gone" % (uid, writer))
            elif what == "finish" and there and not there[1] and not conflicted and not later(i, uid, ("touch", "revive", "delete", "due", "rule")):
                self.violation(number, "the finish of %s by %s is lost" % (uid, writer))
            elif what == "revive" and not there and not later(i, uid, ("delete",)):
                self.violation(number, "%s, put back by %s, is gone from the server" % (uid, writer))
            elif what == "delete" and there and not later(i, uid, ("revive",)) and not any(
                    u == uid and w not in ("delete", "paused") and w2 != writer for w, u, _, w2 in journal):
                self.violation(number, "%s deleted by %s is back" % (uid, writer))
            elif what == "due" and there and not conflicted and not later(i, uid, ("touch", "due", "rule", "finish", "revive", "delete")):
                dues = {name: rows[uid][0][2] for name, rows in stores.items() if uid in rows}
                if any(d != value for d in dues.values()):
                    self.violation(number, "the due time %d of %s set by %s is lost: %s" % (value, uid, writer, dues))
            elif what == "rule" and there and not conflicted and not later(i, uid, ("rule", "touch", "finish", "due", "delete")):
                if there[2] != value:
                    self.violation(number, "the rule %r of %s set by %s is not on the server: %r" % (value, uid, writer, there[2]))
        # Whatever no write of this schedule touched is as it was.
        for uid, was in self.accepted.items():
            if uid in server and not touched(uid, ("text", "finish", "touch", "revive", "due", "rule", "delete")):
                if server[uid][0][:2] != was[:2] and not accounts:
                    self.violation(number, "%s changed with nobody writing it: %r, was %r" % (uid, server[uid][0][:2], was[:2]))
            elif uid not in server and not touched(uid, ("delete",)):
                self.violation(number, "%s is gone with nobody deleting it" % uid)
        for r in self.replicas:
            report = sync_report(r.tavro("sync", "--json"))
            if report is None or any(report.get(k, 0) for k in MOVED):
                self.violation(number, "a further sync of %s moved something: %s" % (r.name, report))
            if r.integrity() != "ok":
                self.violation(number, "%s fails integrity_check" % r.name)
        self.accepted = {uid: copies[0] for uid, copies in server.items()}


# Schedules found by the explorer, kept as they were met (schedule_explorer.py TAVRO
# WRITE_PATHS case NAME).
CASES = {
    # The task list's delete lost to an edit on the other store, so the task came back here
    # as another reminder; that one was deleted too, and then the first delete was undone.
    # As met with seed 107: a task of the phone's, so its UID stays with the task.
    "put-back-after-it-came-back-and-went": [
        ("phone", "new"), ("sync", "store0"), ("sync", "store1"),
        ("store0", "tasklist-delete", "task"), ("store1", "dialog", "task"), ("sync", "store0"), ("sync", "store1"),
        ("sync", "store0"), ("phone", "delete", "task"), ("sync", "store0"), ("store0", "undo")],
}


class Stopped(Exception):
    """EXPLORER_STOP: the first violation ends the run, and its folder is kept."""


def main():
    # Stopped (a test's timeout), it still stops its server and clears its folder.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    root = tempfile.mkdtemp(prefix="tavro-explorer-")
    explorer = None
    keep = bool(os.environ.get("EXPLORER_KEEP"))
    try:
        explorer = Explorer(root)
        passed = failed = 0
        started = time.time()
        schedules = min(SCHEDULES, len(explorer.replay)) if explorer.replay is not None else SCHEDULES
        for number in range(schedules):
            before = explorer.violations
            explorer.run_case(CASES[CASE]) if CASE else explorer.run(number)
            if explorer.violations == before:
                passed += 1
            else:
                failed += 1
        print("%d schedules, %d violations, %.1f s" % (schedules, explorer.violations, time.time() - started))
        if explorer.replay is not None:
            print("the replay followed the recorded run" if explorer.left is None else
                  "the replay left the recorded run at schedule %d" % explorer.left)
        print("injected: " + ", ".join("%s %d" % kv for kv in sorted(explorer.injected.items())))
        print("%d passed, %d failed" % (passed, failed))
        return 0 if failed == 0 else 1
    except Stopped:
        keep = True
        return 3
    finally:
        if explorer:
            explorer.radicale.terminate()
            explorer.radicale.wait()
        if keep:
            print("kept in " + root)
        else:
            shutil.rmtree(root, ignore_errors=True)


sys.exit(main())
