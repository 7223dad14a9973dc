// SPDX-License-Identifier: MIT
// The quick add (快速添加, Quick add): one line that holds a time, a text and perhaps a repeat word
// ("明天 9:00 给妈妈打电话" (tomorrow 9:00 call mum), "+10m 喝水" (+10m drink water), "周五 17:30 交周报 每周"
// (Fri 17:30 hand in the weekly report every week)), read as `tavro add` reads its --at and
// --repeat (data/quick_add_line.h), with what will be stored shown under it as one types. Enter
// stores and closes; Escape closes.
//
// Like the reminder dialog it holds g_lockNotice from construction to destruction, so no
// pass raises a reminder while it is open: construct one on the user-interface thread
// only while that thread holds the lock already (OpenQuickAdd).
#pragma once

#include <cstdint>
#include <optional>

#include <QDialog>

#include "data/notice.h"
#include "data/notice_db.h"
#include "data/quick_add_line.h"

class QLabel;
class QLineEdit;

class QuickAddWindow : public QDialog {
    Q_OBJECT

public:
    // `interval`: how often the new reminder nags once due, as a reminder from the tray does.
    explicit QuickAddWindow(int32_t interval, QWidget* parent = nullptr);
    ~QuickAddWindow() override;

    // Ends the window without storing anything.
    void Discard();
    // The reminder as stored, once accepted.
    const sNotice& Stored() const { return m_notice; }

    QLineEdit* m_line = nullptr;
    QLabel* m_preview = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Reread();
    bool Store(QString& refusal);

    int32_t m_interval;
    QuickAddLine m_read;
    sNotice m_notice;
    std::optional<RepeatSeries> m_series;
    bool m_storable = false;
    bool m_placed = false;
};
