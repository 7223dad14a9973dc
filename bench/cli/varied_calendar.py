#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Writes a calendar of COUNT varied items to standard output, the same for the same
# seed: to-dos and events in zones given by VTIMEZONE, IANA and Windows names, UTC,
# floating and all-day times; repeats with EXDATEs and moved or cancelled instances
# further down the file; alarms of every kind; finished, cancelled, summary-less and
# out-of-range items; other programs' properties; and odd text (escapes, line breaks,
# tabs, control characters, wide characters folded inside a character).
#   varied_calendar.py COUNT [--seed N] [--edit PERCENT]
# --edit changes that share of the items as another program would (a new summary, a
# new time, reopened or completed, a new SEQUENCE), for an import that merges.
import argparse
import random
import sys

ZONES = {
    "Europe/Berlin": [
        "BEGIN:VTIMEZONE", "TZID:Europe/Berlin", "X-LIC-LOCATION:Europe/Berlin",
        "BEGIN:DAYLIGHT", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200", "TZNAME:CEST",
        "DTSTART:19700329T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "END:DAYLIGHT",
        "BEGIN:STANDARD", "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100", "TZNAME:CET",
        "DTSTART:19701025T030000", "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "END:STANDARD",
        "END:VTIMEZONE"],
    "America/New_York": [
        "BEGIN:VTIMEZONE", "TZID:America/New_York",
        "BEGIN:DAYLIGHT", "TZOFFSETFROM:-0500", "TZOFFSETTO:-0400", "TZNAME:EDT",
        "DTSTART:20070311T020000", "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "END:DAYLIGHT",
        "BEGIN:STANDARD", "TZOFFSETFROM:-0400", "TZOFFSETTO:-0500", "TZNAME:EST",
        "DTSTART:20071104T020000", "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", "END:STANDARD",
        "END:VTIMEZONE"],
    "Custom Office Zone": [
        "BEGIN:VTIMEZONE", "TZID:Custom Office Zone",
        "BEGIN:STANDARD", "TZOFFSETFROM:+0530", "TZOFFSETTO:+0530", "TZNAME:IST",
        "DTSTART:19700101T000000", "END:STANDARD", "END:VTIMEZONE"],
}
# Zones a time may name: those above, and names without a VTIMEZONE.
TZIDS = list(ZONES) + ["Asia/Tokyo", "Australia/Sydney", "China Standard Time", "W. Europe Standard Time"]

TEXTS = [
    "Call back about the quarterly report",
    "买牛奶和面包",
    "提醒：第{i}项，周会前准备材料",
    "Meeting\\, room 3\\; bring the \\\\ key",
    "Two lines\\nsecond line",
    "Tab\there and a bell\x07 inside",
    "Emoji 🎉 party 🎂 at 18:00",
    "Ünïcödé façade résumé naïve",
    "Very long summary " + "长文本" * 30 + " end {i}",
    "Direction \u202eoverride\u202c text",
    "Item {i}",
]


def fold(line):
    """Folds at 75 octets, inside a multi-byte character where it falls there."""
    data = line.encode("utf-8")
    parts = [data[:75]]
    data = data[75:]
    while data:
        parts.append(b" " + data[:74])
        data = data[74:]
    return b"\r\n".join(parts)


class Writer:
    def __init__(self, rng):
        self.rng = rng
        self.lines = []

    def add(self, line):
        self.lines.append(line)


def stamp(rng, year_from=2026, year_to=2031):
    return "%04d%02d%02dT%02d%02d00" % (rng.randint(year_from, year_to), rng.randint(1, 12),
                                        rng.randint(1, 28), rng.randint(0, 23), rng.choice([0, 15, 30, 45]))


def time_property(rng, name, when, choice):
    if choice == "utc":
        return "%s:%sZ" % (name, when)
    if choice == "date":
        return "%s;VALUE=DATE:%s" % (name, when[:8])
    if choice == "floating":
        return "%s:%s" % (name, when)
    tzid = choice
    if " " in tzid and rng.random() < 0.5:
        return '%s;TZID="%s":%s' % (name, tzid, when)
    return "%s;TZID=%s:%s" % (name, tzid, when)


def item(rng, i, edit, later, seed):
    """The lines of item i; instances that go further down the file go to `later`. What
    an edit changes is drawn from a generator of the item's own, so that the items and
    their order are the same whatever the edit."""
    erng = random.Random(seed * 1000003 + i)
    lines = []
    kind = "VTODO" if rng.random() < 0.7 else "VEVENT"
    lines.append("BEGIN:" + kind)
    uid = "item-%d@example.org" % i if rng.random() > 0.02 else None
    if uid:
        lines.append("UID:" + uid)
    lines.append("DTSTAMP:20250101T000000Z")
    if rng.random() < 0.3:
        lines.append("CREATED:2024%02d%02dT120000Z" % (rng.randint(1, 12), rng.randint(1, 28)))
    if rng.random() < 0.3:
        lines.append("LAST-MODIFIED:2025%02d%02dT120000Z" % (rng.randint(1, 12), rng.randint(1, 28)))
    sequence = rng.choice([None, 0, 1, 2])
    changed = edit > 0 and erng.random() * 100 < edit
    if changed and sequence is not None:
        sequence += 1
    if sequence is not None:
        lines.append("SEQUENCE:%d" % sequence)
    text = rng.choice(TEXTS).format(i=i)
    if changed and erng.random() < 0.5:
        text = "edited elsewhere: " + text
    r = rng.random()
    if r < 0.01:
        pass  # no summary: skipped
    else:
        language = ";LANGUAGE=zh-CN" if rng.random() < 0.1 else ""
        lines.append("SUMMARY%s:%s" % (language, text))
    zone = rng.choice(["utc"] * 3 + ["date", "floating"] + TZIDS)
    r = rng.random()
    year_from, year_to = (2020, 2023) if r < 0.05 else (2045, 2046) if r < 0.051 else (2026, 2031)
    when = stamp(rng, year_from, year_to)
    if changed and erng.random() < 0.5:
        when = stamp(erng)
    has_time = rng.random() > 0.05
    repeats = has_time and rng.random() < 0.15
    if has_time:
        if kind == "VTODO":
            if rng.random() < 0.4:
                lines.append(time_property(rng, "DTSTART", when, zone))
                if rng.random() < 0.3 and zone != "date":
                    lines.append("DURATION:PT1H30M")
                else:
                    lines.append(time_property(rng, "DUE", when, zone))
            else:
                lines.append(time_property(rng, "DUE", when, zone))
        else:
            lines.append(time_property(rng, "DTSTART", when, zone))
            if zone == "date":
                lines.append("DURATION:P1D")
            else:
                lines.append(time_property(rng, "DTEND", when[:9] + "235900", zone))
    if repeats and "DTSTART" in "".join(lines):
        rule = rng.choice(["FREQ=DAILY;COUNT=10", "FREQ=WEEKLY;BYDAY=MO,WE,FR", "FREQ=MONTHLY;BYMONTHDAY=15",
                           "FREQ=YEARLY", "FREQ=WEEKLY;INTERVAL=2;UNTIL=20331231T000000Z", "FREQ=DAILY;COUNT=3"])
        lines.append("RRULE:" + rule)
        if rng.random() < 0.3:
            lines.append(time_property(rng, "EXDATE", when[:4] + "1231" + when[8:], zone))
        if uid and rng.random() < 0.2:
            instance = ["BEGIN:" + kind, "UID:" + uid, time_property(rng, "RECURRENCE-ID", when, zone),
                        "DTSTAMP:20250101T000000Z"]
            if rng.random() < 0.5:
                instance.append("STATUS:CANCELLED")
            else:
                instance.append("SUMMARY:%s (moved)" % text)
                instance.append(time_property(rng, "DTSTART", when[:9] + "180000", zone))
            instance.append("END:" + kind)
            later.append(instance)
    r = rng.random()
    status_done = r < 0.1
    if changed and erng.random() < 0.3:
        status_done = not status_done
    if kind == "VTODO":
        if status_done:
            lines.append("STATUS:COMPLETED")
            lines.append("COMPLETED:20250201T100000Z")
        elif r < 0.12:
            lines.append("STATUS:CANCELLED")
        elif r < 0.14:
            lines.append("PERCENT-COMPLETE:100")
        elif r < 0.3:
            lines.append("STATUS:NEEDS-ACTION")
    elif r < 0.02:
        lines.append("STATUS:CANCELLED")
    if rng.random() < 0.2:
        lines.append("DESCRIPTION:" + "A description that goes on\\, and on\\; " * rng.randint(1, 6))
    if rng.random() < 0.15:
        lines.append("CATEGORIES:WORK,家,Errands")
    if rng.random() < 0.1:
        lines.append("LOCATION:Room 4\\, Building B")
    if rng.random() < 0.05:
        lines.append('ATTENDEE;CN="Doe, Jane";ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION:mailto:jane@example.org')
    if rng.random() < 0.1:
        lines.append("X-OTHER-APP-FLAG;X-PARAM=1:kept as it was")
    if rng.random() < 0.03:
        lines.append("X-TAVRO-INTERVAL:%d" % rng.choice([300, 600, 1800, 45]))
    r = rng.random()
    if r < 0.5:
        lines += ["BEGIN:VALARM", "ACTION:DISPLAY", "DESCRIPTION:Reminder"]
        t = rng.random()
        if t < 0.5:
            lines.append("TRIGGER:-PT15M")
        elif t < 0.7:
            lines.append("TRIGGER;RELATED=END:PT0S")
        else:
            lines.append("TRIGGER;VALUE=DATE-TIME:%sZ" % stamp(rng))
        if rng.random() < 0.4:
            lines += ["REPEAT:%d" % rng.randint(1, 12), "DURATION:PT%dM" % rng.choice([5, 10, 15, 7])]
        lines.append("END:VALARM")
    elif r < 0.55:
        lines += ["BEGIN:VALARM", "ACTION:AUDIO", "TRIGGER:-PT1H", "END:VALARM"]
    elif r < 0.6:
        lines += ["BEGIN:VALARM", "ACTION:EMAIL", "SUMMARY:mail", "DESCRIPTION:mail", "TRIGGER:-P1D",
                  "ATTENDEE:mailto:x@example.org", "END:VALARM"]
    lines.append("END:" + kind)
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("count", type=int)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--edit", type=float, default=0)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = sys.stdout.buffer
    header = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Example//Planner 3.1//EN", "CALSCALE:GREGORIAN",
              "X-WR-CALNAME:Varied", "X-WR-TIMEZONE:Asia/Shanghai"]
    for line in header:
        out.write(fold(line) + b"\r\n")
    for lines in ZONES.values():
        for line in lines:
            out.write(fold(line) + b"\r\n")
    later = []
    for i in range(args.count):
        lines = item(rng, i, args.edit, later, args.seed)
        for line in lines:
            out.write(fold(line) + b"\r\n")
        # Moved instances come a little later in the file, after other items.
        if later and rng.random() < 0.3:
            for line in later.pop(0):
                out.write(fold(line) + b"\r\n")
    for instance in later:
        for line in instance:
            out.write(fold(line) + b"\r\n")
    out.write(b"END:VCALENDAR\r\n")


if __name__ == "__main__":
    main()
