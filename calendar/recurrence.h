// SPDX-License-Identifier: MIT
// Repeating reminders: the series a repeating calendar item is kept as (RepeatSeries,
// table RECURRENCE), and its occurrences through libical's recurrence iterator.
//
// A series is a small VCALENDAR of our own: one VEVENT with the item's DTSTART, RRULE,
// RDATE and EXDATE (a moved instance becomes an EXDATE of its old start and an RDATE of
// its new one, a cancelled one an EXDATE), X-TAVRO-OFFSET (seconds from an occurrence's
// start to its pop-up), the VTIMEZONEs these use and the calendar's X-WR-TIMEZONE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "calendar/ical_times.h"
#include "data/notice_db.h"
#include "data/reminder_finish.h"

// Whether `master` repeats (has an RRULE or RDATE).
bool Repeats(icalcomponent* master);

// The series of a repeating master with its instances (RECURRENCE-ID) in the same file.
RepeatSeries MakeSeries(icalcomponent* master, const std::vector<icalcomponent*>& instances, const CalendarZones& zones,
                        int64_t popupOffset);

// A series for `tavro add --repeat`: "daily", "weekly", "monthly", "yearly" or an RRULE
// value, its first pop-up at `first` in the user's own zone. False with `error`.
bool SeriesForRule(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error);
// The same for the repeat window, whose start date need not be one of the rule's days
// (a weekly repeat on Mondays started on a Thursday): the series starts at the rule's
// first occurrence from `first` on.
bool SeriesForRuleFromDate(const std::string& rule, int32_t first, RepeatSeries& series, std::string& error);

// The pop-up times around `after`: the first after it and the last at or before it.
// Times past the 32-bit time fields end a series.
struct SeriesOccurrences {
    bool readable = false;
    std::optional<int64_t> next;
    std::optional<int64_t> last;
};
// `calendars` (may be null) reads the series with zones it has read before.
SeriesOccurrences FindOccurrences(const std::string& series, int64_t after, OwnCalendars* calendars = nullptr);

// FindOccurrences as finishing a reminder asks it (reminder_finish.h).
OccurrenceAnswer NextOccurrence(const std::string& series, int32_t after, int32_t& next);

// The series' own properties (DTSTART, RRULE, RDATE, EXDATE), for writing it back.
std::vector<icalproperty*> SeriesProperties(const std::string& series, std::vector<icalcomponent*>& zonesUsed,
                                            OwnCalendars* calendars = nullptr);
