// SPDX-License-Identifier: MIT
// The repeat window (新建重复提醒…, New repeating reminder…): a reminder that comes back 每天 (Every day),
// on 工作日 (Weekdays), 每周 (Every week) on chosen weekdays, 每月 (Every month) or 每年 (Every year), every N of them,
// at a time of day, for ever, until a date or a number of times, and nags at an interval of the
// reminder dialog's list until it is answered. It makes a new repeating reminder, or makes an
// existing one repeat, or changes its repeat. "确定" (OK) stores the reminder and its series and
// closes; a refusal is said and the window stays.
//
// Like the reminder dialog it holds g_lockNotice from construction to destruction, so no
// pass raises a reminder while it is open: construct one on the user-interface thread
// only while that thread holds the lock already (OpenRepeatWindow, the task list).
#pragma once

#include <array>
#include <optional>

#include <QDialog>

#include "data/notice.h"
#include "data/notice_db.h"
#include "reminders/repeat_rule.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTimeEdit;

class RepeatWindow : public QDialog {
    Q_OBJECT

public:
    // A new repeating reminder; or `notice`, repeating as `repeat` says when it repeats.
    explicit RepeatWindow(std::optional<sNotice> notice = {}, std::optional<RepeatChoice> repeat = {},
                          QWidget* parent = nullptr);
    ~RepeatWindow() override;

    // The reminder and its series as stored, once accepted.
    const sNotice& Stored() const { return m_notice; }
    const RepeatSeries& StoredSeries() const { return m_series; }
    // Ends the window without storing anything.
    void Discard();

    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_kind = nullptr;
    std::array<QCheckBox*, 7> m_days{};  // Monday first
    QSpinBox* m_every = nullptr;         // every this many days, weeks, months, years
    QLabel* m_everyUnit = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QComboBox* m_end = nullptr;  // RepeatEnd
    QDateEdit* m_until = nullptr;
    QSpinBox* m_count = nullptr;
    QComboBox* m_interval = nullptr;
    QDialogButtonBox* m_buttons = nullptr;

    void accept() override;

private:
    void ShowChoice(const RepeatChoice& choice);
    void ShowEnd();
    RepeatChoice Choice() const;
    void Refuse(const QString& why);

    sNotice m_notice;
    RepeatSeries m_series;
};
