#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A second CalDAV client for the sync tests, on python3-caldav: "the phone".

phone.py URL USER PASSWORD CALENDAR_URL COMMAND [ARGS]
With PHONE_CA_FILE set, https is checked against that certificate (a test's self-signed one).
  put FILE           store the calendar object in FILE as it is
  set UID NAME VALUE set one property of the task (STATUS, SUMMARY, ...)
  delete UID...      delete the tasks
  get UID            print the task's calendar object
  list               print UID<TAB>SUMMARY<TAB>STATUS of every task, one a line
  put-event FILE     store the event in FILE as it is
  make-calendar NAME make an event calendar of that name in the user's home (CALENDAR_URL is
                     ignored) and print its URL
"""
import os
import sys

import caldav


def main():
    url, user, password, calendar_url, command, *args = sys.argv[1:]
    client = caldav.DAVClient(url, username=user, password=password,
                              ssl_verify_cert=os.environ.get("PHONE_CA_FILE") or True)
    if command == "make-calendar":
        made = client.principal().make_calendar(name=args[0], supported_calendar_component_set=["VEVENT"])
        print(made.url)
        return
    calendar = client.calendar(url=calendar_url)
    if command == "put":
        with open(args[0], encoding="utf-8") as f:
            calendar.save_todo(f.read())
    elif command == "put-event":
        with open(args[0], encoding="utf-8") as f:
            calendar.save_event(f.read())
    elif command == "set":
        todo = calendar.todo_by_uid(args[0])
        component = todo.icalendar_component
        del component[args[1]]
        component.add(args[1], args[2])
        todo.save()
    elif command == "delete":
        for uid in args:
            calendar.todo_by_uid(uid).delete()
    elif command == "get":
        sys.stdout.write(calendar.todo_by_uid(args[0]).data)
    elif command == "list":
        for todo in calendar.todos(include_completed=True):
            c = todo.icalendar_component
            print("%s\t%s\t%s" % (c.get("UID"), c.get("SUMMARY"), c.get("STATUS", "")))
    else:
        sys.exit("unknown command " + command)


main()
