#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A published calendar on 127.0.0.1, as a web calendar or a school puts one up.

feed_server.py PORT FILE
Serves FILE (read anew at each request) at any path, with an ETag of its bytes and its
modification time as Last-Modified, answering 304 when If-None-Match or If-Modified-Since
say the client has it. Each answer is logged as "METHOD PATH STATUS" to FILE.log.
"""
import email.utils
import hashlib
import http.server
import os
import sys

PORT, FILE = int(sys.argv[1]), sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(FILE, "rb") as f:
            body = f.read()
        etag = '"%s"' % hashlib.sha256(body).hexdigest()[:16]
        modified = int(os.stat(FILE).st_mtime)
        since = self.headers.get("If-Modified-Since")
        fresh = self.headers.get("If-None-Match") == etag
        if not fresh and since and self.headers.get("If-None-Match") is None:
            parsed = email.utils.parsedate_to_datetime(since)
            fresh = parsed is not None and parsed.timestamp() >= modified
        status = 304 if fresh else 200
        with open(FILE + ".log", "a", encoding="utf-8") as log:
            log.write("%s %s %d\n" % (self.command, self.path, status))
        self.send_response(status)
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(modified, usegmt=True))
        self.send_header("Content-Type", "text/calendar; charset=utf-8")
        self.send_header("Content-Length", "0" if fresh else str(len(body)))
        self.end_headers()
        if not fresh:
            self.wfile.write(body)


http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler).serve_forever()
