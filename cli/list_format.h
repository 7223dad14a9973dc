// SPDX-License-Identifier: MIT
// How `tavro list` shows reminders: one line each for people, one JSON array for scripts.
#pragma once

#include <string>

#include "data/followed_store.h"
#include "data/notice.h"
#include "i18n/interface_language.h"

// ID, next due time (local), interval in minutes (or "none"/"不提醒" (No reminder) by the interface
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

// One reminder as a member of the JSON array: id, due (ISO 8601 with the local offset),
// due_epoch, interval (seconds, -1 none), repeat (the rule, or null for none), text,
// finished, added, added_epoch, calendar (null); in jsoncpp's compact form, names in
// order. Text that is not UTF-8 is given with U+FFFD, and `notUtf8` set. The array is "[",
// the members separated by ",", then "]\n", so that a listing of any size is written as
// it is read; the alarms of followed calendars come after the reminders.
std::string ListJsonMember(const sNotice& notice, const std::string* rule, bool& notUtf8);
// An alarm of a followed calendar as a member: id "f12", calendar its name, added null.
std::string FollowedJsonMember(const ListedFollowed& listed);

// `seconds` as ISO 8601 local time with its offset: "2030-01-02T10:05:00+08:00".
std::string IsoLocalTime(int32_t seconds);
