// SPDX-License-Identifier: MIT
#include "data/interval_table.h"

#include "i18n/translatable.h"

namespace {
// Maps combo box positions to repeat intervals and back through one table, whose row order is the
// index. The last row, "不提醒", is what both directions fall back to when nothing else fits.
struct IntervalChoice {
    const char* text;
    int32_t seconds;
};

constexpr IntervalChoice kChoices[kIntervalCount] = {
    {QT_TRANSLATE_NOOP("Interval", "5分钟"), 300},
    {QT_TRANSLATE_NOOP("Interval", "10分钟"), 600},
    {QT_TRANSLATE_NOOP("Interval", "15分钟"), 900},
    {QT_TRANSLATE_NOOP("Interval", "20分钟"), 1200},
    {QT_TRANSLATE_NOOP("Interval", "30分钟"), 1800},
    {QT_TRANSLATE_NOOP("Interval", "60分钟"), 3600},
    {QT_TRANSLATE_NOOP("Interval", "不提醒"), kNoReminderInterval},
};

bool InTable(int index) { return index >= 0 && index < kIntervalCount; }
}  // namespace

const char* IntervalText(int index) { return InTable(index) ? kChoices[index].text : nullptr; }

int32_t IntervalFromIndex(int index) { return InTable(index) ? kChoices[index].seconds : kNoReminderInterval; }

int IndexForInterval(int32_t interval) {
    // Integer division drops the odd seconds: 659 gives 10 and selects index 1, while -1 gives 0
    // and matches no row.
    const int32_t minutes = interval / 60;
    for (int index = 0; index < kNoReminderIndex; ++index) {
        if (kChoices[index].seconds / 60 == minutes) return index;
    }
    return kNoReminderIndex;
}
