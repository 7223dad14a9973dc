// SPDX-License-Identifier: MIT
#include "calendar/followed_merge.h"

#include <map>
#include <set>

#include "calendar/reminder_merge.h"
#include "data/followed_store.h"

namespace {

FollowedPrints Prints(const ComponentPrints& p) { return {p.text, p.when, p.interval, p.status}; }
ComponentPrints Prints(const FollowedPrints& p) { return {p.text, p.when, p.interval, p.status}; }

ReminderFields FieldsOf(const FollowedAlarm& a) {
    ReminderFields f;
    f.text = a.text;
    f.due = a.due;
    f.interval = a.interval;
    f.finished = a.finished;
    f.repeat = {a.rule, a.series};
    return f;
}

void Take(FollowedAlarm& a, const ReminderFields& f, const ComponentPrints& prints) {
    a.text = f.text;
    a.due = f.due;
    a.interval = f.interval;
    a.finished = f.finished;
    a.rule = f.repeat.rule;
    a.series = f.repeat.series;
    a.agreed = Prints(prints);
}

FollowedAlarm NewAlarm(int64_t source, const CalendarItem& item) {
    FollowedAlarm a{};
    a.source = source;
    a.uid = item.uid;
    Take(a, item.reading.fields, item.prints);
    return a;
}

// Only what pops up is followed; a past event comes as finished and stays until it goes.
bool Followed(const CalendarItem& item) {
    return !item.uidRepeated && (item.reading.fate == ItemFate::PopsUp || item.reading.fate == ItemFate::Finished);
}

}  // namespace

bool MergeFollowedItems(FollowedStore& store, int64_t source, const std::vector<CalendarItem>& items,
                        FollowedMergeCount& count) {
    std::vector<FollowedAlarm> known;
    if (!store.Alarms(source, known)) return false;
    std::map<std::string, FollowedAlarm> byUid;
    for (FollowedAlarm& a : known) byUid.emplace(a.uid, std::move(a));
    std::set<std::string> seen;
    for (const CalendarItem& item : items) {
        if (!Followed(item) || !seen.insert(item.uid).second) continue;
        const auto found = byUid.find(item.uid);
        if (found == byUid.end()) {
            // A past event never seen before is nothing to be reminded of.
            if (item.reading.fate == ItemFate::Finished) continue;
            FollowedAlarm fresh = NewAlarm(source, item);
            if (!store.SaveAlarm(fresh)) return false;
            ++count.added;
            continue;
        }
        FollowedAlarm& a = found->second;
        const ChangedFields changed = ChangedSince(Prints(a.agreed), item.prints);
        if (!changed.any()) {
            ++count.unchanged;
            continue;
        }
        FollowedAlarm merged = a;
        Take(merged, MergeReminder(FieldsOf(a), item.reading.fields, changed, false), item.prints);
        if (merged == a) {
            ++count.unchanged;
            continue;
        }
        if (!store.SaveAlarm(merged)) return false;
        ++count.updated;
    }
    for (const auto& [uid, a] : byUid) {
        if (seen.count(uid) > 0) continue;
        if (!store.RemoveAlarm(a.id)) return false;
        ++count.removed;
    }
    return true;
}
