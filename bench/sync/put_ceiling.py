#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The server's own ceiling for uploads: COUNT conditional PUTs of small to-dos, one after
another on one kept-alive connection, as fast as the server takes them.
put_ceiling.py PORT USER PASSWORD CALENDAR_PATH COUNT; prints PUTs a second."""
import base64
import http.client
import sys
import time

port, user, password, path, count = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])
auth = "Basic " + base64.b64encode(("%s:%s" % (user, password)).encode()).decode()
connection = http.client.HTTPConnection("127.0.0.1", int(port))
start = time.monotonic()
for i in range(count):
    body = (
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\nBEGIN:VTODO\r\nUID:ceiling-%d\r\n"
        "DTSTAMP:20260101T000000Z\r\nSUMMARY:ceiling %d\r\nDUE:20300101T080000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n" % (i, i)
    )
    connection.request(
        "PUT",
        "%sceiling-%d.ics" % (path, i),
        body=body,
        headers={"Authorization": auth, "Content-Type": "text/calendar", "If-None-Match": "*"},
    )
    answer = connection.getresponse()
    answer.read()
    if answer.status // 100 != 2:
        sys.exit("PUT answered %d" % answer.status)
print("%.1f" % (count / (time.monotonic() - start)))
