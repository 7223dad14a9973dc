// SPDX-License-Identifier: MIT
// The task list as shown: in the store's order until a header is clicked, then sorted by
// that column (a second click reverses it; the times by time, the interval by length with
// 不提醒 (No reminder) last, the text as the language sorts it), and narrowed to the reminders whose text
// or due time holds what the filter line says. The table model underneath keeps its rows.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

class NoticeTableModel;

class TaskSortFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TaskSortFilter(NoticeTableModel* model, QObject* parent = nullptr);

    // Case-insensitive; empty shows every row.
    void SetFilterText(const QString& text);
    const QString& FilterText() const { return m_filter; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    NoticeTableModel* m_model;
    QString m_filter;
};
