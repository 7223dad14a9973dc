// SPDX-License-Identifier: MIT
#include "reminders/quick_add_window.h"

#include <string>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "access/control_text.h"
#include "data/first_pop_up.h"
#include "data/notice_time.h"
#include "desktop/calendar_module_loader.h"
#include "reminders/scheduler_wake.h"
#include "reminders/process_objects.h"
#include "reminders/quick_add_preview.h"
#include "reminders/reminder_messages.h"
#include "reminders/repeat_store.h"
#include "reminders/repeat_text.h"
#include "reminders/stored_text.h"

QuickAddWindow::QuickAddWindow(int32_t interval, QWidget* parent) : QDialog(parent), m_interval(interval) {
    g_bStayVisible = 1;
    g_lockNotice.Lock();
    setObjectName(QStringLiteral("quickAddWindow"));
    setWindowTitle(tr("快速添加"));
    auto* layout = new QVBoxLayout(this);

    m_line = new QLineEdit(this);
    m_line->setObjectName(QStringLiteral("quickAddLine"));
    m_line->setPlaceholderText(tr("明天 9:00 给妈妈打电话"));
    DescribeControl(*m_line, tr("快速添加"), tr("一行写下时间和内容，如“+10m 喝水”；回车保存，Esc 关闭"));
    layout->addWidget(m_line);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("quickAddPreview"));
    m_preview->setTextFormat(Qt::RichText);
    m_preview->setWordWrap(true);
    m_preview->setAccessibleName(tr("将保存的提醒"));
    layout->addWidget(m_preview);
    layout->addStretch();

    // Wide enough for a typical line and its preview, whatever the font's size, and high
    // enough for the preview's lines wrapped, so the window does not jump as one types.
    setMinimumWidth(m_line->fontMetrics().averageCharWidth() * 64);
    m_preview->setMinimumHeight(m_preview->fontMetrics().lineSpacing() * 5);
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(m_line, &QLineEdit::textChanged, this, &QuickAddWindow::Reread);
    connect(m_line, &QLineEdit::returnPressed, this, &QuickAddWindow::accept);
    Reread();
}

QuickAddWindow::~QuickAddWindow() {
    g_lockNotice.Unlock();
    g_bStayVisible = 0;
}

void QuickAddWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_placed) return;
    m_placed = true;
    // Where the user is looking: the screen under the pointer, a third of the way down.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + std::max(0, area.height() / 3 - size.height() / 2));
}

void QuickAddWindow::Reread() {
    const std::string line = ToStoredText(m_line->text());
    const int32_t now = NowSeconds32();
    m_read = ReadQuickAddLine(line, now);
    m_series.reset();
    QString repeat;
    if (m_read.rule && m_read.timeError.empty()) {
        RepeatSeries series;
        std::string error;
        // The series starts at the time given, as `tavro add --repeat` starts it.
        if (SeriesForRuleThroughModule(*m_read.rule, m_read.at.value_or(now), series, error)) {
            m_series = series;
            repeat = RepeatDescription(series.rule);
        }
    }
    m_notice = sNotice();
    m_notice.isOver = 0;
    m_notice.noticeContent = m_read.text;
    m_notice.noticeInterval = m_interval;
    m_notice.noticeTime =
        FirstPopUp(m_read.at, m_interval, m_series ? &m_series->series : nullptr, now, &NextOccurrenceThroughModule);
    QuickAddPreview preview = PreviewQuickAdd(line, m_read, m_notice, repeat, now);
    // A repeat word that the calendar code could not make into a series is no repeat.
    if (m_read.rule && !m_series && preview.storable) {
        preview.storable = false;
        preview.html += QStringLiteral("<div style=\"color:#b00000\">%1</div>")
                            .arg(tr("重复提醒现在无法保存（缺少日历模块）").toHtmlEscaped());
    }
    m_storable = preview.storable;
    m_preview->setText(m_line->text().isEmpty() ? QString() : preview.html);
}

bool QuickAddWindow::Store(QString& refusal) {
    if (m_series) {
        std::string error;
        if (!StoreRepeatingReminder(m_notice, *m_series, error)) {
            refusal = tr("提醒保存失败：%1").arg(QString::fromStdString(error));
            return false;
        }
        // Written beside the scheduler's own connection, which would see it only at its next look.
        WakeNoticeScheduler();
        return true;
    }
    CLockScope scope(&g_lockNotice);
    return g_noticeStore.Insert(m_notice, WritePath::QuickAdd);
}

void QuickAddWindow::accept() {
    // Read again: the time words say "today" and "+10m" from the moment Enter is pressed.
    Reread();
    if (!m_storable) {
        QApplication::beep();
        return;
    }
    QString refusal;
    if (!Store(refusal)) {
        // Not stored must not look stored: the line stays for another try.
        refusal.isEmpty() ? ShowStoreRefused(this) : ShowReminderMessage(this, refusal);
        return;
    }
    QDialog::accept();
}

void QuickAddWindow::Discard() {
    if (isVisible()) QDialog::done(QDialog::Rejected);
}
