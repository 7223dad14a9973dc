// SPDX-License-Identifier: MIT
#include "sync/remote_todo.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "calendar/ical_import.h"

namespace {
constexpr std::string_view kBeginTodo = "BEGIN:VTODO";
}  // namespace

bool HoldsTodo(const std::string& ics) {
    const auto sameLetter = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    return std::search(ics.begin(), ics.end(), kBeginTodo.begin(), kBeginTodo.end(), sameLetter) != ics.end();
}

RemoteRead ReadRemoteTodo(const std::string& ics, int32_t now, RemoteTodo& todo, std::string& error) {
    // The parser takes a text cut short as far as it goes: a cut SUMMARY would pass.
    const size_t end = ics.find_last_not_of(" \r\n");
    if (end == std::string::npos || !std::string_view(ics).substr(0, end + 1).ends_with("END:VCALENDAR")) {
        error = "the calendar object is cut short or not iCalendar";
        return RemoteRead::Bad;
    }
    // A calendar may hold thousands of events that are not ours: they need no parsing.
    if (!HoldsTodo(ics)) return RemoteRead::NotTodo;
    CalendarReading reading;
    CalendarError refusal;
    if (!ReadCalendar(ics, now, reading, refusal)) {
        error = "line " + std::to_string(refusal.line) + ": " + refusal.reason;
        return RemoteRead::Bad;
    }
    std::set<std::string> uids;
    const CalendarItem* found = nullptr;
    for (const CalendarItem& item : reading.items) {
        if (!item.todo) continue;
        if (!item.uidGiven) {
            error = "a VTODO without UID";
            return RemoteRead::Bad;
        }
        if (item.uidRepeated) {
            error = "a VTODO with two UIDs";
            return RemoteRead::Bad;
        }
        uids.insert(item.uid);
        if (found == nullptr) found = &item;
    }
    for (const auto& [uid, reason] : reading.skippedUids) uids.insert(uid);
    if (uids.size() > 1) {
        error = "one object with two UIDs (" + *uids.begin() + ", " + *std::next(uids.begin()) + ")";
        return RemoteRead::Bad;
    }
    todo = {};
    if (found != nullptr) {
        todo.uid = found->uid;
        todo.reading = found->reading;
        todo.prints = found->prints;
        return RemoteRead::Ok;
    }
    if (reading.skippedUids.empty()) return RemoteRead::NotTodo;
    todo.uid = reading.skippedUids.front().first;
    todo.reading.fate = ItemFate::Skipped;
    todo.reading.skipReason = reading.skippedUids.front().second;
    return RemoteRead::Ok;
}
