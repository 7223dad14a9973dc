/*
 * Holds the fixed list of reminder intervals, maps an index to its text or seconds and maps
 * seconds back to an index, with a fallback for values outside the list.
 */
#include "reminders/interval_table.h"

namespace {
struct IntervalChoice {
    const char* text;
    int32_t seconds;
};

constexpr IntervalChoice kChoices[kIntervalCount] = {
    {"5分钟", 300},   {"10分钟", 600},  {"15分钟", 900},  {"20分钟", 1200},
    {"30分钟", 1800}, {"60分钟", 3600}, {"不提醒", kNoReminderInterval},
};

bool InTable(int index) { return index >= 0 && index < kIntervalCount; }
}  // namespace

const char* IntervalText(int index) { return InTable(index) ? kChoices[index].text : nullptr; }

int32_t IntervalFromIndex(int index) {
    return InTable(index) ? kChoices[index].seconds : kNoReminderInterval;
}

// Compares whole minutes: 659 seconds gives 10 and picks index 1, while 420 gives 7, matches no
// entry and returns kNoReminderIndex.
int IndexForInterval(int32_t interval) {
    const int32_t minutes = interval / 60;
    for (int index = 0; index < kNoReminderIndex; ++index) {
        if (kChoices[index].seconds / 60 == minutes) return index;
    }
    return kNoReminderIndex;
}
