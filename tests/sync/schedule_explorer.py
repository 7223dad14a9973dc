#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Schedules nobody wrote by hand: tavro's sync against a real Radicale, interrupted.

schedule_explorer.py TAVRO WRITE_PATHS SCHEDULES SEED [STORES]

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
  - the stores and the server hold the same tasks, no UID twice;
  - one more sync moves nothing; PRAGMA integrity_check passes.
Prints one line per violation and ends with "N passed, M failed" (one per schedule).
"""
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
TAVRO, WRITE_PATHS, SCHEDULES, SEED = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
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
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def handle_any(self):
                try:
                    self.exchange()
                except (ConnectionAbortedError, BrokenPipeError, ConnectionResetError):
                    self.close_connection = True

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
                self.send_response(answer.status, answer.reason)
                for k, v in answer.getheaders():
                    if k.lower() not in ("content-length", "transfer-encoding", "connection"):
                        self.send_header(k, v)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                if boundary == "mid-body":
                    self.wfile.write(data[: len(data) // 2])
                    self.wfile.flush()
                    if proxy.stop_here():
                        return
                    self.wfile.write(data[len(data) // 2 :])
                else:
                    self.wfile.write(data)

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
    process = subprocess.Popen([PYTHON, "-m", "radicale", "--config", folder + "/config"], stdout=log, stderr=log)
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
        self.home = os.path.join(root, name)
        os.makedirs(self.home + "/tavro")
        self.db = self.home + "/tavro/notice.db"
        self.env = dict(os.environ, XDG_DATA_HOME=self.home, TZ="UTC", LC_ALL="C.UTF-8")
        self.step = self.home + "/undo-step"
        self.url = url
        self.uid_of = {}

    def tavro(self, *args, timeout=60):
        return subprocess.run(
            [TAVRO, "--db", self.db, *args], env=self.env, capture_output=True, text=True, timeout=timeout
        )

    def helper(self, *args):
        return subprocess.run([WRITE_PATHS, *args], env=self.env, capture_output=True, text=True, timeout=60)

    def rows(self):
        """UID -> (text, finished) of every reminder, and the number of rows."""
        c = sqlite3.connect(self.db, timeout=30)
        try:
            have = {r[0] for r in c.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
            rows = c.execute("SELECT ID, noticeContent, isOver FROM INFO").fetchall()
            uids = dict(c.execute("SELECT ID, UID FROM SYNC_ITEM WHERE DELETED = 0")) if "SYNC_ITEM" in have else {}
            out = {}
            for id_, text, over in rows:
                out.setdefault(uids.get(id_, "untracked-%d" % id_), []).append((text, bool(over)))
            return out
        finally:
            c.close()

    def repeats(self, id_):
        c = sqlite3.connect(self.db, timeout=30)
        try:
            return c.execute("SELECT 1 FROM RECURRENCE WHERE ID = ?", (id_,)).fetchone() is not None
        finally:
            c.close()

    def synced_ids(self):
        """Local ID -> UID of the reminders the server has."""
        c = sqlite3.connect(self.db, timeout=30)
        try:
            return dict(
                c.execute(
                    "SELECT INFO.ID, UID FROM INFO JOIN SYNC_ITEM ON INFO.ID = SYNC_ITEM.ID WHERE HREF != '' "
                    "AND DELETED = 0 AND INFO.isOver = 0"
                )
            )
        finally:
            c.close()

    def integrity(self):
        c = sqlite3.connect(self.db, timeout=30)
        try:
            return c.execute("PRAGMA integrity_check").fetchone()[0]
        finally:
            c.close()


def sync_report(result):
    try:
        return json.loads(result.stdout)
    except ValueError:
        return None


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
        calendar_url = added.stdout.strip().split(" at ")[-1].split(" ")[0].replace(str(self.proxy.port), str(port))
        self.phone = caldav.DAVClient(self.server, username="alice", password="secret").calendar(url=calendar_url)
        self.counter = 0
        self.violations = 0
        self.plan = self.journal = None
        for r in self.replicas:
            for _ in range(2):
                self.local_add(r)
        self.quiesce([])

    def fresh(self, what):
        self.counter += 1
        return "%s %d" % (what, self.counter)

    # --- writes; each returns an event for the checks, or None when nothing was written
    def local_add(self, r):
        text = self.fresh("new")
        r.tavro("add", text, "--at", "+2h")
        return None

    def local_write(self, r, journal):
        ids = r.synced_ids()
        writer = r.name
        kind = rng.choice(["edit", "dialog", "done", "tasklist-finish", "popup-finish", "delete", "tasklist-delete",
                           "undo", "snooze", "popup-later", "every", "repeat", "tavro-repeat", "add", "import"])
        if kind == "add":
            return self.local_add(r)
        if kind == "import":
            path = r.home + "/import.ics"
            uid = "imported-%d-%d@explorer" % (SEED, self.counter)
            with open(path, "w") as f:
                f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Explorer//EN\r\nBEGIN:VTODO\r\nUID:%s\r\n"
                        "DTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE:20300101T090000Z\r\nEND:VTODO\r\n"
                        "END:VCALENDAR\r\n" % (uid, self.fresh("imported")))
            r.helper("import", path)
            return None
        if kind == "undo":
            if os.path.exists(r.step):
                with open(r.step) as f:
                    f.readline()
                    id_ = int(f.readline())
                uid = r.uid_of.get(id_)
                ok = r.helper("tasklist-undo", r.step).returncode == 0
                os.remove(r.step)
                if ok and uid:
                    journal.append(("revive", uid, None, r.name + "/" + kind))
            return None
        if not ids:
            return None
        id_ = rng.choice(sorted(ids))
        uid = ids[id_]
        r.uid_of[id_] = uid
        if kind in ("edit", "dialog"):
            text = self.fresh("edit")
            ok = (r.tavro("edit", str(id_), "--text", text) if kind == "edit" else r.helper("dialog-edit", str(id_), text))
            if ok.returncode == 0:
                journal.append(("text", uid, text, r.name + "/" + kind))
        elif kind in ("done", "tasklist-finish", "popup-finish"):
            # A repeating one moves on to its next occurrence instead.
            repeats = r.repeats(id_)
            ok = {"done": lambda: r.tavro("done", str(id_)),
                  "tasklist-finish": lambda: r.helper("tasklist-finish", str(id_), r.step),
                  "popup-finish": lambda: r.helper("popup-finish", str(id_))}[kind]()
            if ok.returncode == 0:
                journal.append(("touch" if repeats else "finish", uid, True, r.name + "/" + kind))
        elif kind in ("delete", "tasklist-delete"):
            ok = r.tavro("delete", str(id_)) if kind == "delete" else r.helper("tasklist-delete", str(id_), r.step)
            if ok.returncode == 0:
                journal.append(("delete", uid, None, r.name + "/" + kind))
        elif kind == "snooze":
            r.tavro("snooze", str(id_), "10m")
            journal.append(("touch", uid, None, r.name + "/" + kind))
        elif kind == "popup-later":
            r.helper("popup-later", str(id_))
            journal.append(("touch", uid, None, r.name + "/" + kind))
        elif kind == "every":
            r.tavro("edit", str(id_), "--every", rng.choice(["5", "10", "none"]))
            journal.append(("touch", uid, None, r.name + "/" + kind))
        elif kind == "repeat":
            r.helper("repeat", str(id_), rng.choice(["FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO"]))
            journal.append(("touch", uid, None, r.name + "/" + kind))
        elif kind == "tavro-repeat":
            r.tavro("edit", str(id_), "--repeat", rng.choice(["daily", "weekly", "none"]))
            journal.append(("touch", uid, None, r.name + "/" + kind))
        return None

    def phone_write(self, journal):
        try:
            todos = self.phone.todos(include_completed=False)
        except Exception:
            return
        kind = rng.choice(["edit", "finish", "delete", "new", "foreign"])
        if kind == "new" or not todos:
            uid = "phone-%d-%d@explorer" % (SEED, self.counter)
            self.phone.save_todo(
                "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:%s\r\n"
                "DTSTAMP:20270101T000000Z\r\nSUMMARY:%s\r\nDUE:20300101T090000Z\r\nDESCRIPTION:kept\r\nEND:VTODO\r\n"
                "END:VCALENDAR\r\n" % (uid, self.fresh("phone new"))
            )
            return
        todo = rng.choice(todos)
        c = todo.icalendar_component
        uid = str(c.get("UID"))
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

    # --- one schedule
    def run(self, number):
        journal = []  # (what, uid, value, writer) in the order the writes were acknowledged
        reports = []
        for _ in range(rng.randint(0, 2)):
            if rng.random() < 0.5:
                self.phone_write(journal)
            else:
                self.local_write(rng.choice(self.replicas), journal)
        syncing = rng.choice(self.replicas)
        plan = (rng.randint(0, 5), rng.choice(["before", "answered", "mid-body"]))
        action = rng.choice(["local", "local", "local", "phone", "kill", "drop"])
        self.plan = (plan, action, syncing.name, self.proxy.count)
        self.journal = journal
        self.proxy.arm(plan)
        client = subprocess.Popen([TAVRO, "--db", syncing.db, "sync", "--json", "--confirm-deletes"],
                                  env=syncing.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        while client.poll() is None and not self.proxy.paused.wait(0.05):
            pass
        if self.proxy.paused.is_set():
            journal.append(("paused", None, None, action))
            if action == "local":
                self.local_write(rng.choice(self.replicas), journal)
            elif action == "phone":
                self.phone_write(journal)
            elif action == "kill":
                client.send_signal(signal.SIGKILL)
            else:
                self.proxy.drop = True
            self.proxy.resume.set()
        out, _ = client.communicate(timeout=120)
        report = sync_report(subprocess.CompletedProcess([], 0, out, ""))
        if report:
            reports.append(report)
        self.proxy.arm(None)
        self.quiesce(reports)
        self.check(number, journal, reports)

    def quiesce(self, reports):
        for _ in range(6):
            moved = False
            for r in self.replicas:
                report = sync_report(r.tavro("sync", "--json", "--confirm-deletes"))
                if report is None:
                    moved = True
                    continue
                reports.append(report)
                if any(report.get(k, 0) for k in ("uploaded", "downloaded", "deleted_here", "deleted_on_server")):
                    moved = True
            if not moved:
                return

    def violation(self, number, text):
        self.violations += 1
        print("schedule %d (seed %d): %s" % (number, SEED, text))
        if os.environ.get("EXPLORER_VERBOSE"):
            print("   journal:", self.journal, "plan:", self.plan)

    def check(self, number, journal, reports):
        bad_before = self.violations
        server = {}
        for todo in self.phone.todos(include_completed=True):
            c = todo.icalendar_component
            uid = str(c.get("UID"))
            server.setdefault(uid, []).append((str(c.get("SUMMARY")), str(c.get("STATUS", "")) == "COMPLETED"))
        for uid, copies in server.items():
            if len(copies) > 1:
                self.violation(number, "UID %s twice on the server" % uid)
        replicas = {r.name: r.rows() for r in self.replicas}
        for name, rows in replicas.items():
            for uid, copies in rows.items():
                if len(copies) > 1 or uid.startswith("untracked"):
                    self.violation(number, "%s holds %s %d times, or untracked" % (name, uid, len(copies)))
            if set(rows) != set(server):
                self.violation(number, "%s and the server differ: %s" % (name, sorted(set(rows) ^ set(server))[:4]))
            for uid in set(rows) & set(server):
                if rows[uid][0] != server[uid][0]:
                    self.violation(number, "%s and the server disagree on %s: %s / %s" % (name, uid, rows[uid][0], server[uid][0]))
        conflicts = [line for report in reports for line in report.get("conflicts", [])]
        for i, (what, uid, value, writer) in enumerate(journal):
            later = journal[i + 1 :]
            if what == "text":
                superseded = any(w in ("text", "delete") and u == uid for w, u, _, _ in later)
                final = server.get(uid, [(None, None)])[0][0]
                if final != value and not superseded and not conflicts and uid in server:
                    self.violation(number, "the edit %r of %s by %s is lost (now %r)" % (value, uid, writer, final))
                if uid not in server and not any(w == "delete" and u == uid for w, u, _, _ in journal):
                    self.violation(number, "%s edited by %s is gone" % (uid, writer))
            elif what == "finish":
                reopened = any(u == uid and w in ("touch", "revive", "text", "delete") for w, u, _, _ in later)
                final = server.get(uid, [(None, None)])[0][1]
                if uid in server and final is False and not reopened and not conflicts:
                    self.violation(number, "the finish of %s by %s is lost" % (uid, writer))
            elif what == "delete":
                others = any(u == uid and w2 != writer and w != "delete" for w, u, _, w2 in journal)
                revived = any(u == uid and w in ("revive", "text", "finish", "touch") for w, u, _, _ in later)
                if uid in server and not others and not revived:
                    self.violation(number, "%s deleted by %s is back" % (uid, writer))
        for r in self.replicas:
            report = sync_report(r.tavro("sync", "--json"))
            if report is None or any(report.get(k, 0) for k in ("uploaded", "downloaded", "deleted_here", "deleted_on_server")):
                self.violation(number, "a further sync of %s moved something: %s" % (r.name, report))
            if r.integrity() != "ok":
                self.violation(number, "%s fails integrity_check" % r.name)
        return self.violations == bad_before


def main():
    root = tempfile.mkdtemp(prefix="tavro-explorer-")
    explorer = None
    try:
        explorer = Explorer(root)
        passed = failed = 0
        started = time.time()
        for number in range(SCHEDULES):
            before = explorer.violations
            explorer.run(number)
            if explorer.violations == before:
                passed += 1
            else:
                failed += 1
        print("%d schedules, %d violations, %.1f s" % (SCHEDULES, explorer.violations, time.time() - started))
        print("%d passed, %d failed" % (passed, failed))
        return 0 if failed == 0 else 1
    finally:
        if explorer:
            explorer.radicale.terminate()
            explorer.radicale.wait()
        shutil.rmtree(root, ignore_errors=True)


sys.exit(main())
