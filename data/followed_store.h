// SPDX-License-Identifier: MIT
// Calendars the user follows without owning them, beside INFO but apart from it: the
// account's event calendars and published calendars the user subscribed to. Their
// alarms are kept here (table FOLLOWED_ALARM), never as reminders of INFO, so that
// nothing of them goes to the user's own calendar or into an export, and a refresh
// merges them against what the calendar said the last time. Finishing or putting one
// off is kept here only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/notice.h"

class NoticeDb;

enum class FollowedKind {
    AccountCalendar,  // an event calendar of the store's account, fetched with its password
    Subscription,     // a published calendar (an .ics address), fetched without one
};

struct FollowedSource {
    int64_t id = -1;
    FollowedKind kind = FollowedKind::Subscription;
    std::string url;
    std::string name;
    std::string etag;          // the validators of the last answer (If-None-Match,
    std::string lastModified;  // If-Modified-Since), or the calendar's ctag
    int64_t checkedAt = 0;     // when it was last fetched or found unchanged
    std::string error;         // why the last refresh failed; empty when it worked
};

// A field fingerprint of what the calendar said the last time (calendar/component_prints.h).
struct FollowedPrints {
    uint64_t text = 0, when = 0, interval = 0, status = 0;
    bool operator==(const FollowedPrints&) const = default;
};

// One alarm of a followed calendar, raised as a reminder is.
struct FollowedAlarm {
    int64_t id = -1;  // its own, shown as f<id>: not a reminder's ID
    int64_t source = -1;
    std::string uid;
    std::string text;
    int32_t due = 0;       // the next pop-up
    int32_t interval = 0;  // the nag interval in seconds; -1: never raised
    bool finished = false;
    std::string rule;    // a repeating item's rule (RRULE) for the listing, else empty
    std::string series;  // and its series, for the occurrence after this one
    FollowedPrints agreed;
    bool operator==(const FollowedAlarm&) const = default;

    // The alarm as a reminder, for the pop-up (its ID is this alarm's).
    sNotice AsNotice() const;
};

class FollowedStore {
public:
    explicit FollowedStore(NoticeDb& db) : m_db(db) {}

    // The tables; idempotent. Call inside a write transaction.
    bool Ensure();

    bool Sources(std::vector<FollowedSource>& sources);
    // The new source's ID in `source.id`; false with Error() when the URL is followed already.
    bool AddSource(FollowedSource& source);
    // The validators, the time and the error of a refresh.
    bool SaveRefresh(const FollowedSource& source);
    // With all its alarms.
    bool RemoveSource(int64_t id);

    bool Alarms(int64_t source, std::vector<FollowedAlarm>& alarms);
    // Every source's alarms, pending ones only unless `includeFinished`.
    bool AllAlarms(bool includeFinished, std::vector<FollowedAlarm>& alarms);
    bool FindAlarm(int64_t id, std::optional<FollowedAlarm>& alarm);
    // Inserts (id -1, the new ID set) or replaces by id.
    bool SaveAlarm(FollowedAlarm& alarm);
    bool RemoveAlarm(int64_t id);
    // Writes `answered` only while the row is still `asRead`; `changed` says whether it was.
    bool SaveIfUnchanged(const FollowedAlarm& asRead, const FollowedAlarm& answered, bool& changed);

    // Pending alarms that are raised (interval 1 or more) and due by `now`.
    bool Due(int32_t now, std::vector<FollowedAlarm>& alarms);
    // The earliest due time of such an alarm, or of one due after `after`; nullopt when none.
    bool EarliestDue(std::optional<int32_t>& due, std::optional<int32_t> after = std::nullopt);

private:
    bool Exists(bool& exists);

    NoticeDb& m_db;
};

// "f12" for alarm 12, and back; nullopt for anything else.
std::string FollowedAlarmName(int64_t id);
std::optional<int64_t> ParseFollowedAlarmName(const std::string& name);
