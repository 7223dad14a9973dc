// SPDX-License-Identifier: MIT
// The task list's table: one row per pending reminder, the reminder kept with its row,
// so a row always names its reminder by ID. Cells are formatted only when shown, which
// keeps the list quick with many reminders. A repeating reminder's due time bears a mark;
// one that never pops up (不提醒, No reminder) and whose time has gone is greyed.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>

#include "data/notice.h"

class NoticeTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit NoticeTableModel(QObject* parent = nullptr);

    void SetNotices(std::vector<sNotice> notices);
    const std::vector<sNotice>& Notices() const { return m_notices; }
    const sNotice& NoticeAt(int row) const { return m_notices[static_cast<size_t>(row)]; }
    // The row of the reminder with `id`, or -1.
    int RowOfId(int64_t id) const;
    void RemoveRow(int row);
    void ReplaceRow(int row, const sNotice& notice);
    // Puts a reminder back where the store's order (its ID) places it; returns its row.
    int RestoreRow(const sNotice& notice);
    // The repeats in words, by reminder ID: the text column's tooltip.
    void SetRepeatTexts(std::map<int64_t, QString> texts) { m_repeatTexts = std::move(texts); }
    void SetRepeatText(int64_t id, const QString& text) { m_repeatTexts[id] = text; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What marks a repeating reminder's row, beside its due time.
    static QIcon RepeatMark();

private:
    std::vector<sNotice> m_notices;
    std::map<int64_t, QString> m_repeatTexts;
};
