#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""CalDAV servers for the tests, on 127.0.0.1 on free ports, with everything in a scratch folder.

dav_servers.py KIND FOLDER [--certificate CERT --key KEY]

KIND is one of
  radicale          Radicale (with --certificate and --key it speaks https)
  xandikos          Xandikos, one user (alice), no passwords
  davical           DAViCal from Debian: PostgreSQL, php-fpm and nginx
  radicale-proxied  Radicale behind nginx with TLS at /dav/, nginx doing the login (a
                    self-signed certificate made here)
Users alice and bob, password "secret" (Xandikos checks none); on DAViCal each has a
calendar ("Alice calendar", "Bob calendar") beside the scheduling inbox and outbox, and
Bob's is shared with Alice to read and write. FOLDER is emptied first.

Once every process answers, FOLDER/ready is written (JSON: "url" the bare server address;
"sha256" and "certificate" where it speaks https with a self-signed certificate; "pids")
and the script stays in the foreground until SIGTERM or SIGINT, or until the process that
started it goes; then it stops every server it started, by PID, newest first. When a
server does not come up, FOLDER/failed says why in one line and the script ends with 1.

PostgreSQL's data and the sockets live in a folder of their own under the temporary
folder (a socket's path must be short), removed when the script ends; as root PostgreSQL
(which refuses root) runs as nobody, who can reach that folder whatever FOLDER's parents
allow.
"""
import ctypes
import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE_USERS = (("alice", "Alice"), ("bob", "Bob"))
PASSWORD = "secret"
PG_BIN = "/usr/lib/postgresql/15/bin"
DAVICAL = "/usr/share/davical"
START_SECONDS = 60

started = []  # Popen objects, oldest first
removed_at_end = []  # folders outside FOLDER


PR_SET_PDEATHSIG = 1
libc = ctypes.CDLL(None, use_errno=True)


class Failed(Exception):
    pass


class Stop(Exception):
    pass


def stop_now(*_):
    raise Stop()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def answers(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex(("127.0.0.1", port)) == 0


def is_root():
    return os.geteuid() == 0


def worker_ids():
    """The user the database runs as: ourselves, or nobody under root."""
    if not is_root():
        return None
    nobody = pwd.getpwnam("nobody")
    return nobody.pw_uid, nobody.pw_gid


def as_worker():
    ids = worker_ids()
    if ids is None:
        return None
    uid, gid = ids

    def drop():
        os.setgroups([])
        os.setgid(gid)
        os.setuid(uid)
    return drop


def going_with_us(preexec, sig):
    """Runs `preexec`, then asks for `sig` when this script ends, even by SIGKILL (after the
    change of user, which would clear it)."""
    def child():
        if preexec:
            preexec()
        libc.prctl(PR_SET_PDEATHSIG, sig)
    return child


def give_to_worker(path):
    ids = worker_ids()
    if ids is not None:
        os.chown(path, *ids)


def start(folder, name, argv, env=None, preexec=None):
    log = open(os.path.join(folder, name + ".log"), "ab")
    # PostgreSQL's fast shutdown is SIGINT; the others stop on SIGTERM (nginx: fast).
    sig = signal.SIGINT if name == "postgres" else signal.SIGTERM
    process = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                               env=env, preexec_fn=going_with_us(preexec, sig), cwd=folder, start_new_session=True)
    process.stop_signal = sig
    log.close()
    started.append((name, process))
    return process


def wait_for(what, condition, folder, name):
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        if condition():
            return
        for n, process in started:
            if process.poll() is not None:
                raise Failed("%s ended at start (status %s): %s" % (n, process.returncode, tail(folder, n)))
        time.sleep(0.05)
    raise Failed("%s did not come up within %d s: %s" % (what, START_SECONDS, tail(folder, name)))


def tail(folder, name):
    try:
        with open(os.path.join(folder, name + ".log"), encoding="utf-8", errors="replace") as f:
            return " | ".join(f.read().strip().splitlines()[-3:])
    except OSError:
        return "no log"


def run(argv, env=None, preexec=None):
    done = subprocess.run(argv, env=env, preexec_fn=preexec, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, check=False)
    if done.returncode != 0:
        raise Failed("%s failed: %s" % (argv[0], done.stdout.decode(errors="replace").strip()[-400:]))
    return done.stdout.decode(errors="replace")


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def self_signed(folder):
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    run(["/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
         "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"])
    return cert, key


def fingerprint(cert):
    line = run(["/usr/bin/openssl", "x509", "-in", cert, "-noout", "-fingerprint", "-sha256"])
    return "".join(c for c in line.split("=", 1)[1] if c in "0123456789ABCDEFabcdef").lower()


# --- Radicale and Xandikos ---------------------------------------------------------------

def radicale(folder, port, auth="htpasswd", certificate=None, key=None):
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    write(os.path.join(folder, "users"), "".join("%s:%s\n" % (u, PASSWORD) for u, _ in HERE_USERS))
    tls = "ssl = True\ncertificate = %s\nkey = %s\n" % (certificate, key) if certificate else ""
    login = ("type = htpasswd\nhtpasswd_filename = %s/users\nhtpasswd_encryption = plain\n" % folder
             if auth == "htpasswd" else "type = http_x_remote_user\n")
    write(os.path.join(folder, "radicale.conf"),
          "[server]\nhosts = 127.0.0.1:%d\n%s[auth]\n%s[storage]\nfilesystem_folder = %s/data\n"
          "[rights]\ntype = owner_only\n[logging]\nlevel = warning\n" % (port, tls, login, folder))
    start(folder, "radicale", ["/usr/bin/python3", "-m", "radicale", "--config", folder + "/radicale.conf"])
    wait_for("Radicale", lambda: answers(port), folder, "radicale")


def xandikos(folder, port):
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    start(folder, "xandikos", ["/usr/bin/python3", "-m", "xandikos.web", "-d", folder + "/data", "-l", "127.0.0.1",
                               "-p", str(port), "--defaults", "--current-user-principal", "/alice/"])
    wait_for("Xandikos", lambda: answers(port), folder, "xandikos")


# --- nginx --------------------------------------------------------------------------------

def nginx(folder, port, server_block):
    """nginx in the foreground with one server block; temporary files and logs in FOLDER/nginx."""
    prefix = os.path.join(folder, "nginx")
    os.makedirs(prefix, exist_ok=True)
    # The workers read FOLDER's files (the logins), whose parents may be closed to others.
    user = "user root root;\n" if is_root() else ""
    temp = "".join("%s_temp_path %s/%s;\n" % (t, prefix, t) for t in ("client_body", "proxy", "fastcgi", "uwsgi",
                                                                        "scgi"))
    write(os.path.join(prefix, "nginx.conf"),
          "%sworker_processes 1;\ndaemon off;\npid %s/nginx.pid;\nerror_log %s/error.log warn;\n"
          "events { worker_connections 64; }\n"
          "http {\n  include /etc/nginx/mime.types;\n  access_log %s/access.log;\n%s"
          "  client_max_body_size 64m;\n  server {\n    listen 127.0.0.1:%d%s;\n    server_name tavro-test;\n%s  }\n}\n"
          % (user, prefix, prefix, prefix, temp, port, " ssl" if "ssl_certificate" in server_block else "",
             server_block))
    start(folder, "nginx", ["/usr/sbin/nginx", "-p", prefix, "-c", prefix + "/nginx.conf", "-e",
                            prefix + "/error.log"])
    wait_for("nginx", lambda: answers(port), folder, "nginx")


def radicale_proxied(folder, port):
    """Radicale's own advice for a shared host: nginx in front with TLS at a sub-path, doing the login."""
    cert, key = self_signed(folder)
    inner = free_port()
    radicale(folder, inner, auth="remote_user")
    write(os.path.join(folder, "htpasswd"), "".join("%s:{PLAIN}%s\n" % (u, PASSWORD) for u, _ in HERE_USERS))
    nginx(folder, port,
          "    ssl_certificate %s;\n    ssl_certificate_key %s;\n"
          "    location /dav/ {\n"
          "      auth_basic \"CalDAV\";\n      auth_basic_user_file %s/htpasswd;\n"
          "      proxy_pass http://127.0.0.1:%d/;\n"
          "      proxy_set_header X-Script-Name /dav;\n"
          "      proxy_set_header X-Remote-User $remote_user;\n"
          "      proxy_set_header Host $http_host;\n"
          "      proxy_pass_header Authorization;\n"
          "    }\n" % (cert, key, folder, inner))
    return {"url": "https://127.0.0.1:%d/dav/" % port, "certificate": cert, "sha256": fingerprint(cert)}


# --- DAViCal ------------------------------------------------------------------------------

USERS_SQL = """
INSERT INTO usr (user_no, active, email_ok, updated, username, password, fullname, email)
  VALUES (%(no)d, TRUE, current_date, current_date, '%(user)s', '**%(password)s', '%(full)s', '%(user)s@example.net');
INSERT INTO principal (type_id, user_no, displayname, default_privileges)
  VALUES (1, %(no)d, '%(full)s', NULL);
INSERT INTO collection (user_no, parent_container, dav_name, dav_etag, dav_displayname, is_calendar, is_addressbook,
                        created, modified, resourcetypes)
  VALUES
  (%(no)d, '/%(user)s/', '/%(user)s/calendar/', '-1', '%(full)s calendar', TRUE, FALSE, now(), now(),
   '<DAV::collection/><urn:ietf:params:xml:ns:caldav:calendar/>'),
  (%(no)d, '/%(user)s/', '/%(user)s/.out/', '-1', '%(full)s Outbox', TRUE, FALSE, now(), now(),
   '<DAV::collection/><urn:ietf:params:xml:ns:caldav:calendar/>'),
  (%(no)d, '/%(user)s/', '/%(user)s/.in/', '-1', '%(full)s Inbox', TRUE, FALSE, now(), now(),
   '<DAV::collection/><urn:ietf:params:xml:ns:caldav:calendar/>'),
  (%(no)d, '/%(user)s/', '/%(user)s/addresses/', '-1', '%(full)s addressbook', FALSE, TRUE, now(), now(),
   '<DAV::collection/><urn:ietf:params:carddav:addressbook/>');
"""

# Bob lets Alice read and write his calendar (/caldav.php/bob/calendar/).
SHARE_SQL = """
INSERT INTO grants (by_collection, to_principal, privileges, is_group)
  SELECT c.collection_id, p.principal_id, privilege_to_bits(ARRAY['DAV::read', 'DAV::write']), FALSE
  FROM collection c, principal p JOIN usr u USING (user_no)
  WHERE c.dav_name = '/bob/calendar/' AND u.username = 'alice';
"""


def davical(folder, port):
    """DAViCal as Debian installs it, with /etc/davical/config.php reaching our own database through
    libpq's PGHOST, which php-fpm passes on."""
    worker = as_worker()
    pg = tempfile.mkdtemp(prefix="tavro-dav-")
    os.chmod(pg, 0o755)
    removed_at_end.append(pg)
    sockets = os.path.join(pg, "sockets")
    for d in (pg, sockets):
        os.makedirs(d, exist_ok=True)
        give_to_worker(d)
    env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", PGHOST=sockets, PGPORT="5432", PGUSER="postgres")
    run([PG_BIN + "/initdb", "-D", pg + "/data", "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8",
         "--locale=C.UTF-8"], env=env, preexec=worker)
    start(folder, "postgres", [PG_BIN + "/postgres", "-D", pg + "/data", "-k", sockets, "-c", "listen_addresses=",
                               "-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off"],
          env=env, preexec=worker)
    wait_for("PostgreSQL", lambda: os.path.exists(os.path.join(sockets, ".s.PGSQL.5432")), folder, "postgres")
    wait_for("PostgreSQL", lambda: subprocess.run([PG_BIN + "/pg_isready", "-q"], env=env).returncode == 0,
             folder, "postgres")
    run([DAVICAL + "/dba/create-database.sh", "davical", "admin-" + PASSWORD], env=env)
    sql = "".join(USERS_SQL % {"no": 1001 + i, "user": u, "full": f, "password": PASSWORD}
                  for i, (u, f) in enumerate(HERE_USERS))
    run(["/usr/bin/psql", "-qX", "-v", "ON_ERROR_STOP=1", "-c", sql + SHARE_SQL, "davical"], env=env)

    fpm_socket = os.path.join(pg, "php-fpm.sock")
    write(os.path.join(folder, "php-fpm.conf"),
          "[global]\npid = %s/php-fpm.pid\nerror_log = %s/php-fpm-errors.log\ndaemonize = no\n"
          "[davical]\nlisten = %s\nlisten.mode = 0600\npm = static\npm.max_children = 4\n"
          "clear_env = yes\nenv[PGHOST] = %s\nenv[PGPORT] = 5432\n"
          "php_admin_value[error_log] = %s/php-errors.log\nphp_admin_flag[log_errors] = on\n"
          % (folder, folder, fpm_socket, sockets, folder))
    start(folder, "php-fpm", ["/usr/sbin/php-fpm8.2", "-F", "-y", folder + "/php-fpm.conf", "-p", folder] +
          (["--allow-to-run-as-root"] if is_root() else []))
    wait_for("php-fpm", lambda: os.path.exists(fpm_socket), folder, "php-fpm")
    nginx(folder, port,
          "    root %s/htdocs;\n    index index.php;\n"
          "    location = /.well-known/caldav { return 301 $scheme://$http_host/caldav.php/; }\n"
          "    location ~ ^(.+\\.php)(/.*)?$ {\n"
          "      include /etc/nginx/fastcgi_params;\n"
          "      fastcgi_split_path_info ^(.+\\.php)(/.*)$;\n"
          "      fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;\n"
          "      fastcgi_param PATH_INFO $fastcgi_path_info;\n"
          "      fastcgi_param HTTP_AUTHORIZATION $http_authorization;\n"
          "      fastcgi_pass unix:%s;\n"
          "    }\n" % (DAVICAL, fpm_socket))
    return {"url": "http://127.0.0.1:%d/" % port}


# --- the supervisor -----------------------------------------------------------------------

def stop_all():
    for name, process in reversed(started):
        if process.poll() is None:
            process.send_signal(process.stop_signal)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    started.clear()
    for path in removed_at_end:
        shutil.rmtree(path, ignore_errors=True)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    kind, folder = args[0], os.path.abspath(args[1])
    options = dict(zip(args[2::2], args[3::2]))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    parent = os.getppid()
    # The servers go with whoever started us, even when it dies without a word.
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    signal.signal(signal.SIGTERM, stop_now)
    signal.signal(signal.SIGINT, stop_now)
    try:
        if os.getppid() != parent:
            raise Stop()
        port = free_port()
        if kind == "radicale":
            cert = options.get("--certificate")
            radicale(folder, port, certificate=cert, key=options.get("--key"))
            info = {"url": "%s://127.0.0.1:%d/" % ("https" if cert else "http", port)}
            if cert:
                info.update(certificate=cert, sha256=fingerprint(cert))
        elif kind == "xandikos":
            xandikos(folder, port)
            info = {"url": "http://127.0.0.1:%d/" % port}
        elif kind == "davical":
            info = davical(folder, port)
        elif kind == "radicale-proxied":
            info = radicale_proxied(folder, port)
        else:
            raise Failed("unknown server kind %r" % kind)
        info["pids"] = [p.pid for _, p in started]
        write(folder + "/ready.part", json.dumps(info))
        os.rename(folder + "/ready.part", folder + "/ready")
        # A server that ends by itself ends the others: the test sees it at once.
        signal.signal(signal.SIGCHLD, stop_now)
        while all(p.poll() is None for _, p in started):
            time.sleep(3600)
        return 0
    except Stop:
        return 0
    except Failed as failure:
        write(folder + "/failed", str(failure).replace("\n", " ") + "\n")
        print(failure, file=sys.stderr)
        return 1
    finally:
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGCHLD):
            signal.signal(sig, signal.SIG_IGN if sig != signal.SIGCHLD else signal.SIG_DFL)
        stop_all()


if __name__ == "__main__":
    sys.exit(main())
