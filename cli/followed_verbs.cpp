// SPDX-License-Identifier: MIT
#include "cli/followed_verbs.h"

#include <json/json.h>

#include <QDateTime>

#include "data/visible_text.h"
#include "data/followed_store.h"
#include "data/notice_db.h"
#include "sync/followed_calendars.h"

namespace {

int StatusOf(SyncFailure failure) { return failure == SyncFailure::None ? kExitOk : kExitStoreFailed; }

std::string JsonLine(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value) + '\n';
}

std::string Alarms(int count) { return std::to_string(count) + (count == 1 ? " alarm" : " alarms"); }

FollowedRequest RequestOf(const CliCommand& command, const std::string& dbPath, const std::string& what) {
    FollowedRequest request;
    request.dbPath = dbPath;
    request.what = what;
    request.name = command.name.value_or("");
    return request;
}

int Calendars(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    const AccountCalendarsOutcome outcome = ListAccountCalendars(RequestOf(command, dbPath, {}));
    if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), outcome.error);
    Json::Value array(Json::arrayValue);
    std::string lines;
    for (const AccountCalendar& c : outcome.calendars) {
        const std::string holds = c.calendar.holdsEvents && c.calendar.holdsTodos ? "events, to-dos"
                                  : c.calendar.holdsEvents                        ? "events"
                                  : c.calendar.holdsTodos                         ? "to-dos"
                                                                                  : "-";
        const std::string role = c.reminders && c.followed ? "reminders, followed"
                                 : c.reminders             ? "reminders"
                                 : c.followed              ? "followed"
                                                           : "-";
        lines += VisibleText(c.calendar.name) + "\t" + c.calendar.url + "\t" + holds + "\t" + role + "\n";
        Json::Value item(Json::objectValue);
        item["name"] = c.calendar.name;
        item["url"] = c.calendar.url;
        item["events"] = c.calendar.holdsEvents;
        item["todos"] = c.calendar.holdsTodos;
        item["reminders"] = c.reminders;
        item["followed"] = c.followed;
        array.append(item);
    }
    return Emit(io, command.json ? JsonLine(array) : lines);
}

int Subscriptions(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    bool missing = false;
    std::string error;
    auto db = NoticeDb::OpenExisting(dbPath, missing, error);
    std::vector<FollowedSource> sources;
    if (!db || !FollowedStore(*db).Sources(sources)) return Complain(io, kExitStoreFailed, db ? db->Error() : error);
    Json::Value array(Json::arrayValue);
    std::string lines;
    for (const FollowedSource& s : sources) {
        if (s.kind != FollowedKind::Subscription) continue;
        std::vector<FollowedAlarm> alarms;
        if (!FollowedStore(*db).Alarms(s.id, alarms)) return Complain(io, kExitStoreFailed, db->Error());
        const std::string checked =
            s.checkedAt == 0 ? "never" : QDateTime::fromSecsSinceEpoch(s.checkedAt).toString(Qt::ISODate).toStdString();
        lines += VisibleText(s.name) + "\t" + s.url + "\t" + Alarms(static_cast<int>(alarms.size())) + "\tchecked " +
                 checked + (s.error.empty() ? "" : "\t" + VisibleText(s.error)) + "\n";
        Json::Value item(Json::objectValue);
        item["name"] = s.name;
        item["url"] = s.url;
        item["alarms"] = static_cast<Json::Int>(alarms.size());
        item["checked"] = s.checkedAt == 0 ? Json::Value() : Json::Value(checked);
        item["error"] = s.error.empty() ? Json::Value() : Json::Value(s.error);
        array.append(item);
    }
    return Emit(io, command.json ? JsonLine(array) : lines);
}

}  // namespace

int RunAccountCalendars(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    const std::string& what = command.operands[0];
    if (what == "calendars") {
        if (command.operands.size() != 1) return Complain(io, kExitBadUsage, "'account calendars' takes no operands");
        return Calendars(command, dbPath, io);
    }
    if (command.operands.size() != 2) {
        return Complain(io, kExitBadUsage, "'account " + what + "' takes a calendar's name or URL");
    }
    const FollowedRequest request = RequestOf(command, dbPath, command.operands[1]);
    if (what == "follow") {
        const FollowedOutcome outcome = Follow(request);
        if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), outcome.error);
        if (!outcome.error.empty()) Complain(io, kExitOk, "followed, but not fetched yet: " + outcome.error);
        return Emit(io, "following \"" + VisibleText(outcome.source.name) + "\" at " + outcome.source.url + ": " +
                            Alarms(outcome.merged.added) + "\n");
    }
    const FollowedOutcome outcome = Unfollow(request);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), outcome.error);
    return Emit(io, "no longer following \"" + VisibleText(outcome.source.name) + "\"; its alarms are gone\n");
}

int RunSubscriptionVerb(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    if (command.verb == "subscriptions") return Subscriptions(command, dbPath, io);
    const FollowedRequest request = RequestOf(command, dbPath, command.operands[0]);
    if (command.verb == "subscribe") {
        const FollowedOutcome outcome = Subscribe(request);
        if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), outcome.error);
        return Emit(io, "subscribed to \"" + VisibleText(outcome.source.name) + "\" at " + outcome.source.url + ": " +
                            Alarms(outcome.merged.added) + "\n");
    }
    const FollowedOutcome outcome = Unsubscribe(request);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), outcome.error);
    return Emit(io, "unsubscribed from \"" + VisibleText(outcome.source.name) + "\"; its alarms are gone\n");
}
