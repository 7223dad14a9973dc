#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A loopback HTTP proxy in front of a test's CalDAV server that misbehaves on demand.

fault_proxy.py PORT UPSTREAM_PORT RULES_FILE [TLS_PORT CERT_FILE KEY_FILE]
With the TLS arguments the same proxy also listens for HTTPS on TLS_PORT with that
certificate (a self-signed one, in the tests).
RULES_FILE is read at every request; each line is "METHOD FAULT [COUNT]" (METHOD may be
*), and the first line that matches applies, COUNT times (default: always). Faults:
  status:CODE[:RETRY_AFTER]  answer CODE without asking the server
  delay:SECONDS              wait, then pass the request on
  drop                       close the connection without an answer
  truncate                   send half of the server's body under its full length
  redirect:TARGET            answer 301 with Location TARGET
  body:CODE:FILE             answer CODE with the bytes of FILE (beside RULES_FILE), as
                             HTML when its name ends in .html, else as XML, without
                             asking the server
  events:COUNT               pass the request on and add COUNT events of a calendar of
                             their own to the server's multistatus, with their data when
                             the request asks for calendar data
Every request is logged as "METHOD PATH" to RULES_FILE.log.
"""
import http.client
import http.server
import os
import ssl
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


def with_events(body, path, count, with_data):
    """The server's multistatus with `count` more responses, one event each."""
    end = body.rfind(b"</")
    if end < 0 or b"multistatus" not in body[end:]:
        return body
    # The server's own prefix for the DAV: namespace, found at its root element.
    start = body.find(b"multistatus")
    prefix = body[body.rfind(b"<", 0, start) + 1 : start]
    d = prefix.decode()
    folder = path if path.endswith("/") else path + "/"
    parts = []
    for i in range(count):
        data = ""
        if with_data:
            data = (
                '<C:calendar-data xmlns:C="urn:ietf:params:xml:ns:caldav">BEGIN:VCALENDAR&#13;\nVERSION:2.0&#13;\n'
                "PRODID:-//Many//EN&#13;\nBEGIN:VEVENT&#13;\nUID:event-%d&#13;\nDTSTAMP:20250101T000000Z&#13;\n"
                "DTSTART:20300101T%02d0000Z&#13;\nSUMMARY:event %d&#13;\nEND:VEVENT&#13;\nEND:VCALENDAR&#13;\n"
                "</C:calendar-data>" % (i, i % 24, i)
            )
        parts.append(
            '<{d}response><{d}href>{folder}event-{i}.ics</{d}href><{d}propstat><{d}prop><{d}getetag>"e{i}"</{d}getetag>'
            "{data}</{d}prop><{d}status>HTTP/1.1 200 OK</{d}status></{d}propstat></{d}response>".format(
                d=d, folder=folder, i=i, data=data
            )
        )
    return body[:end] + "".join(parts).encode() + body[end:]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, headers=(), body=b""):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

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
            self.answer(int(parts[1]), [("Retry-After", parts[2])] if len(parts) > 2 else [])
            return
        if fault.startswith("redirect:"):
            self.answer(301, [("Location", fault.split(":", 1)[1])])
            return
        if fault.startswith("body:"):
            code, name = fault.split(":", 2)[1:]
            with open(os.path.join(os.path.dirname(RULES), name), "rb") as f:
                canned = f.read()
            kind = "text/html" if name.endswith(".html") else "application/xml; charset=utf-8"
            self.answer(int(code), [("Content-Type", kind)], canned)
            return
        if fault.startswith("delay:"):
            time.sleep(float(fault.split(":")[1]))
        upstream = http.client.HTTPConnection("127.0.0.1", UPSTREAM, timeout=60)
        # Plain answers, which the faults can cut and add to.
        headers = {
            k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection", "accept-encoding")
        }
        upstream.request(self.command, self.path, body=body, headers=headers)
        answer = upstream.getresponse()
        data = answer.read()
        if fault.startswith("events:") and answer.status == 207:
            data = with_events(data, self.path, int(fault.split(":")[1]), b"calendar-data" in (body or b""))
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


if len(sys.argv) > 6:
    tls = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[4])), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[5], sys.argv[6])
    tls.socket = context.wrap_socket(tls.socket, server_side=True)
    threading.Thread(target=tls.serve_forever, daemon=True).start()
http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
