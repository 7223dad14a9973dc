// SPDX-License-Identifier: MIT
#include "reminders/notice_table_model.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QString>
#include <QStyle>

#include "reminders/stored_text.h"
#include "data/interval_table.h"
#include "data/notice_time.h"
#include "reminders/task_columns.h"

NoticeTableModel::NoticeTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A reset makes views drop their selection and persistent indexes, so this suits a whole new list;
// RemoveRow and ReplaceRow announce just the one row.
void NoticeTableModel::SetNotices(std::vector<sNotice> notices) {
    beginResetModel();
    m_notices = std::move(notices);
    endResetModel();
}

int NoticeTableModel::RowOfId(int64_t id) const {
    for (size_t row = 0; row < m_notices.size(); ++row) {
        if (m_notices[row].ID == id) return static_cast<int>(row);
    }
    return -1;
}

void NoticeTableModel::RemoveRow(int row) {
    // RowOfId's -1 for an unknown ID ends here without effect; erasing outside the vector would be
    // undefined.
    if (row < 0 || row >= rowCount()) return;
    // Must come before the erase, while the row still exists, so that views and persistent indexes
    // can adjust.
    beginRemoveRows(QModelIndex(), row, row);
    m_notices.erase(m_notices.begin() + row);
    endRemoveRows();
}

void NoticeTableModel::ReplaceRow(int row, const sNotice& notice) {
    if (row < 0 || row >= rowCount()) return;
    m_notices[static_cast<size_t>(row)] = notice;
    // The new reminder may differ in every column, so the whole row is announced; alignment is the
    // same for all reminders, so DisplayRole is enough.
    emit dataChanged(index(row, 0), index(row, kTaskColumnCount - 1), {Qt::DisplayRole});
}

int NoticeTableModel::RestoreRow(const sNotice& notice) {
    const auto place = std::find_if(m_notices.begin(), m_notices.end(),
                                    [&notice](const sNotice& listed) { return listed.ID > notice.ID; });
    const int row = static_cast<int>(place - m_notices.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_notices.insert(place, notice);
    endInsertRows();
    return row;
}

int NoticeTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and the cells of a table have no child rows.
    return parent.isValid() ? 0 : static_cast<int>(m_notices.size());
}

int NoticeTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kTaskColumnCount; }

QVariant NoticeTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) {
        const std::string text = TaskCellText(NoticeAt(index.row()), index.column());
        // Seconds pass unchanged; "不提醒" (No reminder) speaks the interface language.
        if (index.column() == kTaskIntervalColumn) {
            return QCoreApplication::translate(kIntervalTextContext, text.c_str());
        }
        return FromStoredText(text);
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    const sNotice& notice = NoticeAt(index.row());
    const auto repeat = m_repeatTexts.find(notice.ID);
    const bool repeats = repeat != m_repeatTexts.end();
    // 不提醒 and its time gone: it stays listed, though nothing will ever come of it.
    const bool past = notice.noticeInterval <= 0 && notice.noticeTime < NowSeconds32();
    if (role == Qt::ForegroundRole && past) {
        return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    }
    if (role == Qt::DecorationRole && repeats && index.column() == kTaskDueColumn) return RepeatMark();
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        if (repeats && (index.column() == kTaskTextColumn || index.column() == kTaskDueColumn)) {
            return QCoreApplication::translate("TaskColumn", "重复：%1").arg(repeat->second);
        }
        if (past && index.column() == kTaskDueColumn) {
            return QCoreApplication::translate("TaskColumn", "已过时间，不提醒：不会再弹出");
        }
    }
    return {};
}

QIcon NoticeTableModel::RepeatMark() {
    // The style's own circular arrow, drawn at the row's text size.
    static const QIcon mark = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    return mark;
}

QVariant NoticeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        const char* title = TaskColumnTitle(section);
        // A section without a title yields an empty QVariant, and translate never receives null.
        return title ? QCoreApplication::translate(kTaskColumnContext, title) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}
