// SPDX-License-Identifier: MIT
// Calendars followed one way (data/followed_store.h): the account's event calendars, chosen
// by name, and subscriptions to published calendars (an .ics address; webcal:// is taken as
// https). Each is fetched at the sync's rhythm, a subscription with If-None-Match and
// If-Modified-Since, an event calendar when its ctag moved, and merged by the calendar
// import's rules (calendar/followed_merge.h). Nothing is ever written to them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "calendar/followed_merge.h"
#include "data/followed_store.h"
#include "sync/calendar_choice.h"
#include "sync/sync_report.h"

class DavClient;
class NoticeDb;

struct FollowedOutcome {
    SyncFailure failure = SyncFailure::None;
    std::string error;
    FollowedSource source;  // the one added or removed
    FollowedMergeCount merged;
    bool ok() const { return failure == SyncFailure::None; }
};

struct FollowedRequest {
    std::string dbPath;
    std::string what;  // a URL (subscribe), a calendar's name or URL, or a subscription's URL or name
    std::string name;  // subscribe: the name to show; empty: the calendar's own, else its host
    int timeoutMs = 20000;
    const std::atomic<bool>* stop = nullptr;
};

FollowedOutcome Subscribe(const FollowedRequest& request);
FollowedOutcome Unsubscribe(const FollowedRequest& request);
// An event calendar of the store's account, by its name or URL; unfollowing drops its alarms.
FollowedOutcome Follow(const FollowedRequest& request);
FollowedOutcome Unfollow(const FollowedRequest& request);
// 同步设置 (Sync settings)'s choice: the account calendars in `follow` (by URL) are followed, the others not.
FollowedOutcome SetFollowedCalendars(const FollowedRequest& request, const std::vector<CalendarInfo>& follow);
// What an account of another user or server leaves: the calendars it followed.
bool DropAccountCalendars(NoticeDb& db);

struct AccountCalendar {
    CalendarInfo calendar;
    bool reminders = false;  // the account's own calendar, where the reminders go
    bool followed = false;
};
struct AccountCalendarsOutcome {
    SyncFailure failure = SyncFailure::None;
    std::string error;
    std::vector<AccountCalendar> calendars;
    bool ok() const { return failure == SyncFailure::None; }
};
AccountCalendarsOutcome ListAccountCalendars(const FollowedRequest& request);

// At every sync: each followed calendar, the account's with `account` (null without an
// account: those are left as they are). What failed is one line each, kept with its source.
struct FollowedReport {
    int checked = 0;
    int notModified = 0;  // answered 304, or an unchanged ctag
    FollowedMergeCount merged;
    std::vector<std::string> failures;
    bool changed() const { return merged.added + merged.updated + merged.removed > 0; }
};
FollowedReport RefreshFollowed(NoticeDb& db, DavClient* account, int32_t now, int timeoutMs,
                               const std::atomic<bool>* stop);

// webcal:// as https://; the address as it is kept.
std::string FeedAddress(const std::string& typed);
