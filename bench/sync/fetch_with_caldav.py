#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The same download as a first sync, by python3-caldav: every to-do of a calendar with
its data, parsed. fetch_with_caldav.py URL USER PASSWORD CALENDAR_URL; prints the count."""
import sys

import caldav

url, user, password, calendar_url = sys.argv[1:5]
calendar = caldav.DAVClient(url, username=user, password=password).calendar(url=calendar_url)
todos = calendar.todos(include_completed=True)
print(sum(1 for todo in todos if todo.icalendar_component.get("UID")))
