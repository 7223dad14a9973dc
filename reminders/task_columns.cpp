// SPDX-License-Identifier: MIT
#include "reminders/task_columns.h"

#include "i18n/translatable.h"
#include "data/interval_table.h"
#include "data/notice_time.h"

namespace {
struct TaskColumn {
    const char* title;
    int width;
};

// A row's position is its column number, so the order must match the cases of TaskCellText and the
// column constants in the header. The titles are only marked for translation here; whoever shows
// them looks them up.
constexpr TaskColumn kColumns[kTaskColumnCount] = {
    {QT_TRANSLATE_NOOP("TaskColumn", "添加提醒时间"), 130},
    {QT_TRANSLATE_NOOP("TaskColumn", "下次提醒时间"), 130},
    {QT_TRANSLATE_NOOP("TaskColumn", "提醒时间间隔"), 100},
    {QT_TRANSLATE_NOOP("TaskColumn", "提醒内容"), 550},
};

// Guards both lookups below: -1 and 4 are refused before they can index the array.
bool InTable(int column) { return column >= 0 && column < kTaskColumnCount; }
}  // namespace

const char* TaskColumnTitle(int column) { return InTable(column) ? kColumns[column].title : nullptr; }

int TaskColumnWidth(int column) { return InTable(column) ? kColumns[column].width : 0; }

std::string IntervalCellText(int32_t interval) {
    // 300 gives "300"; 0 and negative values give the table's untranslated text.
    return interval > 0 ? std::to_string(interval) : std::string(IntervalText(kNoReminderIndex));
}

std::string TaskCellText(const sNotice& notice, int column) {
    switch (column) {
    case 0: return FormatLocalTime(notice.noticeAddTime);
    case 1: return FormatLocalTime(notice.noticeTime);
    case 2: return IntervalCellText(notice.noticeInterval);
    case 3: return notice.noticeContent;
    default: return {};
    }
}
