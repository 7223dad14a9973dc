// SPDX-License-Identifier: MIT
#include "sync/remote_todo.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "calendar/ical_import.h"
#include "sync/sync_text.h"

namespace {
constexpr std::string_view kBeginTodo = "BEGIN:VTODO";
}  // namespace

bool HoldsTodo(const std::string& ics) {
    // Only the text's side is raised to upper case, so the pattern must be in upper case already.
    // The cast keeps toupper defined for bytes above 127.
    const auto sameLetter = [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; };
    return std::search(ics.begin(), ics.end(), kBeginTodo.begin(), kBeginTodo.end(), sameLetter) != ics.end();
}

RemoteRead ReadRemoteTodo(const std::string& ics, int32_t now, RemoteTodo& todo, std::string& error) {
    // The parser takes a text cut short as far as it goes: a cut SUMMARY would pass.
    const size_t end = ics.find_last_not_of(" \r\n");
    if (end == std::string::npos || !std::string_view(ics).substr(0, end + 1).ends_with("END:VCALENDAR")) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "日历对象被截断，或者不是 iCalendar")).toStdString();
        return RemoteRead::Bad;
    }
    // A calendar may hold thousands of events that are not ours: they need no parsing.
    if (!HoldsTodo(ics)) return RemoteRead::NotTodo;
    CalendarReading reading;
    CalendarError refusal;
    if (!ReadCalendar(ics, now, reading, refusal)) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "第 %1 行：%2"))
                    .arg(refusal.line)
                    .arg(QString::fromStdString(refusal.reason))
                    .toStdString();
        return RemoteRead::Bad;
    }
    std::set<std::string> uids;
    const CalendarItem* found = nullptr;
    for (const CalendarItem& item : reading.items) {
        if (!item.todo) continue;
        if (!item.uidGiven) {
            error = SyncText(QT_TRANSLATE_NOOP("SyncText", "没有 UID 的 VTODO")).toStdString();
            return RemoteRead::Bad;
        }
        if (item.uidRepeated) {
            error = SyncText(QT_TRANSLATE_NOOP("SyncText", "有两个 UID 的 VTODO")).toStdString();
            return RemoteRead::Bad;
        }
        uids.insert(item.uid);
        if (found == nullptr) found = &item;
    }
    for (const auto& [uid, reason] : reading.skippedUids) uids.insert(uid);
    if (uids.size() > 1) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "一个对象有两个 UID（%1、%2）"))
                    .arg(QString::fromStdString(*uids.begin()), QString::fromStdString(*std::next(uids.begin())))
                    .toStdString();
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
