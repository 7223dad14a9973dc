#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A loopback HTTP proxy in front of a test's CalDAV server that misbehaves on demand.

fault_proxy.py PORT UPSTREAM_PORT RULES_FILE
RULES_FILE is read at every request; each line is "METHOD FAULT [COUNT]" (METHOD may be
*), and the first line that matches applies, COUNT times (default: always). Faults:
  status:CODE[:RETRY_AFTER]  answer CODE without asking the server
  delay:SECONDS              wait, then pass the request on
  drop                       close the connection without an answer
  truncate                   send half of the server's body under its full length
Every request is logged as "METHOD PATH" to RULES_FILE.log.
"""
import http.client
import http.server
import sys
import threading
import time

PORT, UPSTREAM, RULES = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
lock = threading.Lock()
used = {}


def fault_for(method):
    try:
        with open(RULES, encoding="utf-8") as f:
            lines = [line.split() for line in f if line.strip()]
    except FileNotFoundError:
        return None
    with lock:
        for index, words in enumerate(lines):
            if words[0] not in ("*", method):
                continue
            count = int(words[2]) if len(words) > 2 else None
            if count is not None and used.get((index, tuple(words)), 0) >= count:
                continue
            used[(index, tuple(words))] = used.get((index, tuple(words)), 0) + 1
            return words[1]
    return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def handle_any(self):
        with open(RULES + ".log", "a", encoding="utf-8") as log:
            log.write("%s %s\n" % (self.command, self.path))
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else None
        fault = fault_for(self.command) or ""
        if fault == "drop":
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if fault.startswith("status:"):
            parts = fault.split(":")
            self.send_response(int(parts[1]))
            if len(parts) > 2:
                self.send_header("Retry-After", parts[2])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if fault.startswith("delay:"):
            time.sleep(float(fault.split(":")[1]))
        upstream = http.client.HTTPConnection("127.0.0.1", UPSTREAM, timeout=60)
        headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
        upstream.request(self.command, self.path, body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        self.send_response(answer.status, answer.reason)
        for key, value in answer.getheaders():
            if key.lower() not in ("content-length", "connection", "transfer-encoding"):
                self.send_header(key, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if fault == "truncate":
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        self.wfile.write(data)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_MKCALENDAR = do_OPTIONS = handle_any


http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
