// SPDX-License-Identifier: MIT
// How `tavro list` shows reminders: one line each for people, one JSON array for scripts.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/followed_store.h"
#include "data/notice.h"
#include "i18n/interface_language.h"

// ID, next due time (local), interval in minutes (or "none"/"不提醒" by the interface
// language), with `withStatus` "pending"/"done", the text, and for a repeating reminder
// its rule last; separated by tabs. The text is made visible (visible_text.h): tabs,
// line breaks and terminal controls are escaped, so every reminder stays one plain line.
std::string ListLine(const sNotice& notice, bool withStatus, InterfaceLanguage language, const std::string& rule = {});

// An alarm of a followed calendar: listed after the reminders, with its ID (f12) and, last,
// the calendar it comes from (`from "Work"`).
struct ListedFollowed {
    FollowedAlarm alarm;
    std::string calendar;
};
std::string FollowedListLine(const ListedFollowed& listed, bool withStatus, InterfaceLanguage language);

// The interval as the list shows it.
std::string IntervalInMinutes(int32_t interval, InterfaceLanguage language);

// id, due (ISO 8601 with the local offset), due_epoch, interval (seconds, -1 none), repeat
// (the rule or null), text, finished, added, added_epoch, calendar (null). Then the alarms of
// followed calendars: id "f12", calendar its name, added null. Text that is not UTF-8 is
// given with U+FFFD; the IDs of such reminders are added to `notUtf8`.
std::string ListJson(const std::vector<sNotice>& notices, const std::map<int64_t, std::string>& rules,
                     const std::vector<ListedFollowed>& followed, std::vector<int64_t>& notUtf8);

// `seconds` as ISO 8601 local time with its offset: "2030-01-02T10:05:00+08:00".
std::string IsoLocalTime(int32_t seconds);
