// SPDX-License-Identifier: MIT
// The quick add over the store of the test's folder, with the calendar module beside the
// test: what the preview says and marks as one types, what Enter stores (a repeat word
// with its series), what it refuses, and Escape; one window however often it is asked for.
#include <map>

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QtTest>

#include "data/notice_time.h"
#include "reminders/reminder_windows.h"
#include "reminders/repeat_store.h"
#include "reminders/quick_add_window.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/window_steps.h"

namespace {
QuickAddWindow* OpenOne() {
    OpenQuickAdd(600);
    const QList<QuickAddWindow*> open = VisibleWindows<QuickAddWindow>();
    return open.size() == 1 ? open.first() : nullptr;
}

// The preview's words without their markup.
QString Said(const QuickAddWindow& window) {
    QTextDocument document;
    document.setHtml(window.m_preview->text());
    return document.toPlainText();
}
}  // namespace

class QuickAddTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }
    void cleanup() { CloseReminderWindowsNow(); }

    void thePreviewMarksTheTimeAndEnterStoresWhatItSays() {
        QuickAddWindow* window = OpenOne();
        QVERIFY(window);
        window->m_line->insert(QStringLiteral("明天 9:00 给妈妈打电话"));
        // The words taken as the time are marked, and what is left is the text.
        QVERIFY2(window->m_preview->text().contains(QStringLiteral("background:#ffe08a;color:#000\">明天 9:00</span>")),
                 qPrintable(window->m_preview->text()));
        QVERIFY2(Said(*window).contains(QStringLiteral("明天 09:00 — 给妈妈打电话")), qPrintable(Said(*window)));
        QVERIFY2(Said(*window).contains(QStringLiteral("每10分钟")), qPrintable(Said(*window)));
        QTest::keyClick(window->m_line, Qt::Key_Return);
        QTRY_VERIFY(VisibleWindows<QuickAddWindow>().isEmpty());

        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].noticeContent, std::string("给妈妈打电话"));
        QCOMPARE(all[0].noticeInterval, 600);
        const QDateTime due = QDateTime::fromSecsSinceEpoch(all[0].noticeTime);
        QCOMPARE(due.date(), QDate::currentDate().addDays(1));
        QCOMPARE(due.time(), QTime(9, 0));
    }

    void aRepeatWordStoresItsSeries() {
        QuickAddWindow* window = OpenOne();
        QVERIFY(window);
        window->m_line->setText(QStringLiteral("周五 17:30 交周报 每周"));
        QVERIFY2(Said(*window).contains(QStringLiteral("重复：每周")), qPrintable(Said(*window)));
        QVERIFY(window->m_preview->text().contains(QStringLiteral("\">每周</span>")));
        window->accept();
        QTRY_VERIFY(VisibleWindows<QuickAddWindow>().isEmpty());
        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].noticeContent, std::string("交周报"));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(all[0].noticeTime).date().dayOfWeek(), 5);
        const std::map<int64_t, RepeatSeries> series = ReadRepeatSeries();
        QCOMPARE(series.size(), size_t(1));
        QCOMPARE(series.begin()->second.rule, std::string("FREQ=WEEKLY"));
    }

    // Nothing is stored while the preview says why not; a line without a time keeps all
    // its words and comes one interval from now, as tavro add does.
    void whatCannotBeStoredIsSaidAndKept() {
        QuickAddWindow* window = OpenOne();
        QVERIFY(window);
        window->m_line->setText(QStringLiteral("2026-02-30 10:00 开会"));
        QVERIFY2(Said(*window).contains(QStringLiteral("标出的时间不存在")), qPrintable(Said(*window)));
        window->accept();
        QVERIFY(window->isVisible());
        window->m_line->setText(QStringLiteral("明天 9:00"));
        QVERIFY(Said(*window).contains(QStringLiteral("还没有提醒内容")));
        window->accept();
        QVERIFY(window->isVisible());
        QVERIFY(AllNotices().empty());

        window->m_line->setText(QStringLiteral("2020-01-01 10:00 旧账"));
        QVERIFY(Said(*window).contains(QStringLiteral("这个时间已经过去，保存后立即提醒")));
        window->m_line->setText(QStringLiteral("买 3 个苹果"));
        QVERIFY(Said(*window).contains(QStringLiteral("没有写时间")));
        const int32_t before = NowSeconds32();
        window->accept();
        QTRY_VERIFY(VisibleWindows<QuickAddWindow>().isEmpty());
        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].noticeContent, std::string("买 3 个苹果"));
        QVERIFY(all[0].noticeTime >= before + 600 && all[0].noticeTime <= NowSeconds32() + 600);
    }

    void escapeClosesWithoutStoringAndOneWindowIsOpenAtATime() {
        QuickAddWindow* window = OpenOne();
        QVERIFY(window);
        QVERIFY(OpenOne() == window);
        window->m_line->setText(QStringLiteral("+10m 喝水"));
        QTest::keyClick(window->m_line, Qt::Key_Escape);
        QTRY_VERIFY(VisibleWindows<QuickAddWindow>().isEmpty());
        QVERIFY(AllNotices().empty());
    }
};

QTEST_MAIN(QuickAddTest)
#include "quick_add_test.moc"
