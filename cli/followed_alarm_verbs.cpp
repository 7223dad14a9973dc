// SPDX-License-Identifier: MIT
#include "cli/followed_alarm_verbs.h"

#include "calendar/recurrence.h"
#include "data/followed_store.h"
#include "data/notice_db.h"
#include "data/notice_time.h"
#include "data/reminder_finish.h"

namespace {
std::string SourceName(FollowedStore& store, int64_t source) {
    std::vector<FollowedSource> sources;
    store.Sources(sources);
    for (const FollowedSource& s : sources) {
        if (s.id == source) return s.name;
    }
    return {};
}
}  // namespace

int RunFollowedAlarmVerb(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    FollowedStore store(db);
    const std::string name = FollowedAlarmName(*values.followed);
    std::optional<FollowedAlarm> alarm;
    if (!store.FindAlarm(*values.followed, alarm)) return Complain(io, kExitStoreFailed, db.Error());
    if (!alarm) return Complain(io, kExitStoreFailed, "no alarm of a followed calendar with ID " + name);
    const std::string& verb = command.verb;
    if (verb == "edit" || verb == "delete") {
        return Complain(io, kExitStoreFailed,
                        name + " is an alarm of the followed calendar \"" + SourceName(store, alarm->source) +
                            "\": " + verb + " it in that calendar (done and snooze here stay here)");
    }
    FollowedAlarm answered = *alarm;
    if (verb == "done") {
        sNotice n = answered.AsNotice();
        FinishReminder(n, answered.series.empty() ? nullptr : &answered.series, NowSeconds32(), &NextOccurrence);
        answered.due = n.noticeTime;
        answered.finished = n.isOver != 0;
    } else {
        answered.due = *values.at;
        answered.finished = false;
    }
    bool changed = false;
    if (!store.SaveIfUnchanged(*alarm, answered, changed)) return Complain(io, kExitStoreFailed, db.Error());
    return changed ? kExitOk : Complain(io, kExitStoreFailed, name + " was changed meanwhile; try again");
}
