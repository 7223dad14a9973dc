// SPDX-License-Identifier: MIT
#include "reminders/repeat_window.h"

#include <algorithm>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

#include "access/control_text.h"
#include "data/interval_table.h"
#include "data/notice_time.h"
#include "desktop/calendar_module_loader.h"
#include "reminders/scheduler_wake.h"
#include "reminders/process_objects.h"
#include "reminders/reminder_messages.h"
#include "reminders/repeat_store.h"
#include "reminders/stored_text.h"

namespace {
// Fills a form from a reminder or from defaults, and on OK turns the fields back into a stored
// reminder with its series. ShowChoice puts a repeat into the day boxes and Choice reads it out
// again, with the boxes' enabled state telling them whether the kind was weekly before. accept
// builds the rule, has the calendar module make the series and find the next occurrence, stores
// both and wakes the scheduler. Any step that fails ends in Refuse, which leaves the window open.
QDate ToQDate(const LocalDateTime& local) { return QDate(local.year, local.month, local.day); }

LocalDateTime DateOf(const QDate& date) {
    LocalDateTime local;
    local.year = date.year();
    local.month = date.month();
    local.day = date.day();
    return local;
}

// What the interval counts in, after "每 N" (Every N).
QString UnitOf(RepeatKind kind) {
    switch (kind) {
    case RepeatKind::Daily: return RepeatWindow::tr("天");
    case RepeatKind::Weekdays:
    case RepeatKind::Weekly: return RepeatWindow::tr("周");
    case RepeatKind::Monthly: return RepeatWindow::tr("个月");
    case RepeatKind::Yearly: return RepeatWindow::tr("年");
    }
    return {};
}

// The weekday of `seconds` in local time, Monday 0.
int WeekdayOf(int32_t seconds) { return ToQDate(SplitLocalTime(seconds)).dayOfWeek() - 1; }
}  // namespace

RepeatWindow::RepeatWindow(std::optional<sNotice> notice, std::optional<RepeatChoice> repeat, QWidget* parent)
    : QDialog(parent) {
    g_bStayVisible = 1;
    g_lockNotice.Lock();
    setObjectName(QStringLiteral("repeatWindow"));
    setWindowTitle(notice ? tr("重复提醒") : tr("新建重复提醒"));
    auto* form = new QFormLayout(this);

    m_text = new QPlainTextEdit(this);
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 3 + 12);
    form->addRow(tr("提醒内容"), m_text);

    m_kind = new QComboBox(this);
    for (int kind = 0; kind < kRepeatKindCount; ++kind) {
        m_kind->addItem(QCoreApplication::translate(kRepeatTextContext, RepeatKindText(kind)));
    }
    form->addRow(tr("重复"), m_kind);

    auto* days = new QWidget(this);
    auto* dayRow = new QHBoxLayout(days);
    dayRow->setContentsMargins(0, 0, 0, 0);
    for (int day = 0; day < 7; ++day) {
        m_days[day] = new QCheckBox(QCoreApplication::translate(kRepeatTextContext, WeekdayText(day)), days);
        m_days[day]->setObjectName(QStringLiteral("day%1").arg(day));
        // "一" (Mon) alone says little to a screen reader.
        const QString weekday = tr("星期%1").arg(m_days[day]->text());
        DescribeControl(*m_days[day], weekday, weekday);
        dayRow->addWidget(m_days[day]);
    }
    form->addRow(tr("星期"), days);

    auto* every = new QWidget(this);
    auto* everyRow = new QHBoxLayout(every);
    everyRow->setContentsMargins(0, 0, 0, 0);
    m_every = new QSpinBox(every);
    m_every->setObjectName(QStringLiteral("every"));
    m_every->setRange(1, kLongestRepeatInterval);
    m_every->setPrefix(tr("每 "));
    m_everyUnit = new QLabel(every);
    everyRow->addWidget(m_every);
    everyRow->addWidget(m_everyUnit);
    everyRow->addStretch();
    form->addRow(tr("间隔"), every);

    m_date = new QDateEdit(this);
    m_date->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    m_date->setCalendarPopup(true);
    m_date->setDateRange(ToQDate(EarliestPickableDate()), ToQDate(LatestPickableDate()));
    form->addRow(tr("开始日期"), m_date);
    m_time = new QTimeEdit(this);
    m_time->setDisplayFormat(QStringLiteral("H:mm"));
    form->addRow(tr("时间"), m_time);

    auto* end = new QWidget(this);
    auto* endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    m_end = new QComboBox(end);
    m_end->setObjectName(QStringLiteral("end"));
    for (int kind = 0; kind < kRepeatEndCount; ++kind) {
        m_end->addItem(QCoreApplication::translate(kRepeatTextContext, RepeatEndText(kind)));
    }
    m_until = new QDateEdit(end);
    m_until->setObjectName(QStringLiteral("until"));
    m_until->setDisplayFormat(QStringLiteral("yyyy/M/d"));
    m_until->setCalendarPopup(true);
    m_until->setDateRange(ToQDate(EarliestPickableDate()), ToQDate(LatestPickableDate()));
    m_count = new QSpinBox(end);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setRange(1, kMostRepeatCount);
    m_count->setSuffix(tr(" 次"));
    endRow->addWidget(m_end);
    endRow->addWidget(m_until);
    endRow->addWidget(m_count);
    endRow->addStretch();
    form->addRow(tr("结束"), end);

    m_interval = new QComboBox(this);
    for (int index = 0; index < kIntervalCount; ++index) {
        m_interval->addItem(QCoreApplication::translate(kIntervalTextContext, IntervalText(index)));
    }
    form->addRow(tr("提醒频率"), m_interval);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DescribeDialogButtons(*m_buttons, tr("保存这条重复提醒"), tr("不保存，关闭"));
    form->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &RepeatWindow::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &RepeatWindow::reject);
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { ShowChoice(Choice()); });
    connect(m_end, &QComboBox::currentIndexChanged, this, &RepeatWindow::ShowEnd);

    // Each field is read by its label.
    const struct {
        QWidget* field;
        QWidget* row;
    } labelled[] = {{m_text, m_text}, {m_kind, m_kind}, {m_every, every},        {m_date, m_date},
                    {m_time, m_time}, {m_end, end},     {m_interval, m_interval}};
    for (const auto& [field, row] : labelled) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(row))) {
            label->setBuddy(field);
            DescribeControl(*field, label->text(), label->text());
        }
    }
    DescribeControl(*m_until, tr("结束日期"), tr("最后一次可以在这一天"));
    DescribeControl(*m_count, tr("重复次数"), tr("一共来几次，第一次也算在内"));

    if (notice) {
        m_notice = *notice;
        m_text->setPlainText(FromStoredText(notice->noticeContent));
        m_interval->setCurrentIndex(IndexForInterval(notice->noticeInterval));
    } else {
        // The next full hour, today or tomorrow.
        m_notice.noticeTime = (NowSeconds32() / 3600 + 1) * 3600;
    }
    const LocalDateTime at = SplitLocalTime(m_notice.noticeTime);
    m_date->setDate(ToQDate(at));
    m_time->setTime(QTime(at.hour, at.minute));
    RepeatChoice choice = repeat.value_or(RepeatChoice{});
    // A weekly repeat without its days falls on the reminder's own weekday.
    if (choice.kind == RepeatKind::Weekly &&
        std::none_of(choice.days.begin(), choice.days.end(), [](bool d) { return d; })) {
        choice.days[WeekdayOf(m_notice.noticeTime)] = true;
    }
    m_kind->setCurrentIndex(static_cast<int>(choice.kind));
    ShowChoice(choice);
    m_every->setValue(choice.every);
    // An end not chosen yet starts a month on, should the user choose one.
    m_until->setDate(choice.end == RepeatEnd::OnDate ? ToQDate(choice.until) : m_date->date().addMonths(1));
    m_count->setValue(choice.end == RepeatEnd::AfterCount ? choice.count : 10);
    m_end->setCurrentIndex(static_cast<int>(choice.end));
    ShowEnd();
}

RepeatWindow::~RepeatWindow() {
    g_lockNotice.Unlock();
    g_bStayVisible = 0;
}

void RepeatWindow::ShowChoice(const RepeatChoice& choice) {
    const bool weekly = choice.kind == RepeatKind::Weekly;
    for (int day = 0; day < 7; ++day) {
        if (weekly) {
            m_days[day]->setChecked(choice.days[day]);
        } else {
            m_days[day]->setChecked(choice.kind == RepeatKind::Weekdays ? day < 5 : choice.kind == RepeatKind::Daily);
        }
        m_days[day]->setEnabled(weekly);
    }
    m_everyUnit->setText(UnitOf(choice.kind));
}

void RepeatWindow::ShowEnd() {
    const auto end = static_cast<RepeatEnd>(std::clamp(m_end->currentIndex(), 0, kRepeatEndCount - 1));
    m_until->setVisible(end == RepeatEnd::OnDate);
    m_count->setVisible(end == RepeatEnd::AfterCount);
}

RepeatChoice RepeatWindow::Choice() const {
    RepeatChoice choice;
    choice.kind = static_cast<RepeatKind>(std::clamp(m_kind->currentIndex(), 0, kRepeatKindCount - 1));
    if (choice.kind == RepeatKind::Weekly) {
        // Just switched to 每周 (the days still disabled): the start date's weekday until
        // the user picks others.
        const bool wasWeekly = m_days[0]->isEnabled();
        for (int day = 0; day < 7; ++day) choice.days[day] = wasWeekly && m_days[day]->isChecked();
        if (!wasWeekly) choice.days[m_date->date().dayOfWeek() - 1] = true;
    }
    choice.every = m_every->value();
    choice.end = static_cast<RepeatEnd>(std::clamp(m_end->currentIndex(), 0, kRepeatEndCount - 1));
    choice.until = DateOf(m_until->date());
    choice.count = m_count->value();
    return choice;
}

void RepeatWindow::Refuse(const QString& why) { ShowReminderMessage(this, why); }

void RepeatWindow::accept() {
    const QString text = m_text->toPlainText();
    if (text.isEmpty()) return Refuse(tr("数据为空"));
    const RepeatChoice choice = Choice();
    const std::string rule = RuleOf(choice);
    if (rule.empty()) return Refuse(tr("每周重复时至少选一天"));
    if (choice.end == RepeatEnd::OnDate && m_until->date() < m_date->date()) {
        return Refuse(tr("结束日期在开始日期之前"));
    }

    LocalDateTime start;
    start.year = m_date->date().year();
    start.month = m_date->date().month();
    start.day = m_date->date().day();
    start.hour = m_time->time().hour();
    start.minute = m_time->time().minute();
    const int32_t first = ComposeLocalTime(start);
    RepeatSeries series;
    std::string error;
    if (!SeriesForRuleThroughModule(rule, first, series, error)) return Refuse(QString::fromStdString(error));
    // The first occurrence from the start on that is still to come (a weekly repeat's
    // start need not be one of its days).
    int32_t next = 0;
    const int32_t after = std::max<int32_t>(first - 1, NowSeconds32());
    if (NextOccurrenceThroughModule(series.series, after, next) != OccurrenceAnswer::Found) {
        return Refuse(tr("这个重复不会再到来"));
    }

    sNotice notice = m_notice;
    notice.isOver = 0;
    notice.noticeContent = ToStoredText(text);
    notice.noticeInterval = IntervalFromIndex(m_interval->currentIndex());
    notice.noticeTime = next;
    if (!StoreRepeatingReminder(notice, series, error)) {
        return Refuse(tr("提醒保存失败：%1").arg(QString::fromStdString(error)));
    }
    m_notice = notice;
    m_series = series;
    // Written beside the scheduler's own connection, which would see it only at its next look.
    WakeNoticeScheduler();
    QDialog::accept();
}

void RepeatWindow::Discard() {
    // A hidden window is left alone, so its finished signal is not sent again. done() sends that
    // signal, and ShowOwnedDialog's handler then deletes the window.
    if (isVisible()) QDialog::done(QDialog::Rejected);
}
