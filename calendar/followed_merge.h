// SPDX-License-Identifier: MIT
// What a followed calendar (an event calendar of the account, a subscription) says now,
// merged into its alarms by the calendar import's rules: an item the calendar did not
// change since the last time changes nothing here; a field it changed comes from it (an
// event moved moves its alarm), and what was done here (finished, put off) stays
// otherwise. Items with no display or audio alarm, cancelled ones and ones the calendar
// no longer has are dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/ical_import.h"

class FollowedStore;

struct FollowedMergeCount {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    int removed = 0;
};

// `items` is the whole calendar (ReadCalendar). Outside a transaction of its own.
bool MergeFollowedItems(FollowedStore& store, int64_t source, const std::vector<CalendarItem>& items,
                        FollowedMergeCount& count);
