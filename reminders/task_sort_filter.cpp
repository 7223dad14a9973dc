// SPDX-License-Identifier: MIT
#include "reminders/task_sort_filter.h"

#include <limits>

#include "reminders/notice_table_model.h"
#include "reminders/stored_text.h"
#include "reminders/task_columns.h"

namespace {
// 不提醒 (and any interval that never pops up) after the longest one.
int64_t IntervalOrder(int32_t interval) { return interval > 0 ? interval : std::numeric_limits<int64_t>::max(); }
}  // namespace

TaskSortFilter::TaskSortFilter(NoticeTableModel* model, QObject* parent)
    : QSortFilterProxyModel(parent), m_model(model) {
    setSourceModel(model);
    // A reminder edited, finished or brought back takes its place in the order at once.
    setDynamicSortFilter(true);
}

void TaskSortFilter::SetFilterText(const QString& text) {
    if (text == m_filter) return;
    m_filter = text;
    invalidateFilter();
}

bool TaskSortFilter::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const sNotice& a = m_model->NoticeAt(left.row());
    const sNotice& b = m_model->NoticeAt(right.row());
    switch (left.column()) {
    case 0:
        if (a.noticeAddTime != b.noticeAddTime) return a.noticeAddTime < b.noticeAddTime;
        break;
    case kTaskDueColumn:
        if (a.noticeTime != b.noticeTime) return a.noticeTime < b.noticeTime;
        break;
    case kTaskIntervalColumn:
        if (IntervalOrder(a.noticeInterval) != IntervalOrder(b.noticeInterval)) {
            return IntervalOrder(a.noticeInterval) < IntervalOrder(b.noticeInterval);
        }
        break;
    case kTaskTextColumn:
        if (const int order = FromStoredText(a.noticeContent).localeAwareCompare(FromStoredText(b.noticeContent))) {
            return order < 0;
        }
        break;
    default: break;
    }
    // Equal in the column: the store's order, so the sort is the same every time.
    return a.ID < b.ID;
}

bool TaskSortFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (m_filter.isEmpty()) return true;
    const sNotice& notice = m_model->NoticeAt(sourceRow);
    return FromStoredText(notice.noticeContent).contains(m_filter, Qt::CaseInsensitive) ||
           QString::fromStdString(TaskCellText(notice, kTaskDueColumn)).contains(m_filter, Qt::CaseInsensitive);
}
