// SPDX-License-Identifier: MIT
// The repeat window over the store of the test's folder, with the calendar module beside
// the test: what it stores for each repeat, what it refuses, and the task list's way to
// it (its context menu, the tooltip of a repeating reminder, a rule left to tavro).
#include <map>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

#include "data/data_paths.h"
#include "data/notice_db.h"
#include "data/notice_time.h"
#include "reminders/dialog_task_list.h"
#include "reminders/reminder_windows.h"
#include "reminders/repeat_store.h"
#include "reminders/repeat_window.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/window_steps.h"

namespace {
// Drives RepeatWindow through its own widgets, presses its OK button and reads the store back to
// see what was written. A reminder's row and its repeat rule are stored apart and joined by the
// ID, so the tests check both. Some tests open the window directly, others through
// CDialogTaskList::OnRepeat, where the selected row decides between changing a reminder and making
// a new one. After an accepted OK they wait for the window to disappear before they look at the
// result.
void Ok(RepeatWindow& window) { window.m_buttons->button(QDialogButtonBox::Ok)->click(); }

// A reminder without a series gives an empty string, so a rule that was not stored shows up as a
// failed comparison and not as an exception.
std::string RuleOfStored(int64_t id) {
    const std::map<int64_t, RepeatSeries> all = ReadRepeatSeries();
    const auto found = all.find(id);
    return found == all.end() ? std::string() : found->second.rule;
}

QDateTime Local(int32_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds); }
}  // namespace

class RepeatWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ClearStore(); }
    void cleanup() { CloseReminderWindowsNow(); }

    // The two day columns count differently: "days" are indexes into m_days with Monday as 0,
    // "dueDays" follow QDate::dayOfWeek() with Monday as 1. Monday and Wednesday are therefore {0,
    // 2} in one and {1, 3} in the other.
    void storesEachRepeatAtItsNextOccurrence_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QList<int>>("dueDays");  // the weekdays (1 Monday) it may fall on
        QTest::newRow("每天") << 0 << QList<int>{} << "FREQ=DAILY" << QList<int>{1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("工作日") << 1 << QList<int>{} << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("每周 一、三") << 2 << QList<int>{0, 2} << "FREQ=WEEKLY;BYDAY=MO,WE" << QList<int>{1, 3};
        QTest::newRow("每月") << 3 << QList<int>{} << "FREQ=MONTHLY" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    }

    void storesEachRepeatAtItsNextOccurrence() {
        QFETCH(int, kind);
        QFETCH(QList<int>, days);
        QFETCH(QString, rule);
        QFETCH(QList<int>, dueDays);
        QVERIFY(OpenRepeatWindow());
        RepeatWindow* window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        window->m_text->setPlainText(QStringLiteral("站会"));
        window->m_kind->setCurrentIndex(kind);
        // Only the chosen days: the start date's own weekday was checked for a start.
        if (!days.isEmpty()) {
            for (int day = 0; day < 7; ++day) window->m_days[day]->setChecked(days.contains(day));
        }
        window->m_date->setDate(QDate::currentDate());
        window->m_time->setTime(QTime(9, 30));
        window->m_interval->setCurrentIndex(1);  // 10分钟 (10 minutes)
        const int32_t before = NowSeconds32();
        Ok(*window);
        QTRY_VERIFY(VisibleWindows<RepeatWindow>().isEmpty());

        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        const sNotice& stored = all.front();
        QCOMPARE(stored.noticeContent, std::string("站会"));
        QCOMPARE(stored.noticeInterval, 600);
        QCOMPARE(stored.isOver, 0);
        QCOMPARE(QString::fromStdString(RuleOfStored(stored.ID)), rule);
        const QDateTime due = Local(stored.noticeTime);
        QVERIFY2(stored.noticeTime > before, qPrintable(due.toString()));
        QCOMPARE(due.time(), QTime(9, 30));
        QVERIFY2(dueDays.contains(due.date().dayOfWeek()), qPrintable(due.toString()));
        // The first one still to come: not more than a period ahead.
        QVERIFY2(due.date() <= QDate::currentDate().addDays(kind == 3 ? 31 : 7), qPrintable(due.toString()));
    }

    void refusalsAreSaidAndStoreNothing() {
        RepeatWindow window;
        window.show();
        Ok(window);
        QCOMPARE(TakeMessage(window), QStringLiteral("数据为空"));
        window.m_text->setPlainText(QStringLiteral("x"));
        window.m_kind->setCurrentIndex(2);  // 每周 (Every week)
        for (QCheckBox* day : window.m_days) day->setChecked(false);
        Ok(window);
        QCOMPARE(TakeMessage(window), QStringLiteral("每周重复时至少选一天"));
        QVERIFY(window.isVisible());
        QVERIFY(AllNotices().empty());
        window.Discard();
        QVERIFY(AllNotices().empty());
    }

    // From the task list: a reminder is made to repeat, its repeat changed, and its rule
    // shown in the tooltip; a rule the window cannot show is left to tavro.
    void theTaskListReachesIt() {
        const int64_t id = AddNotice("喝水", NowSeconds32() + 3600, 300);
        CDialogTaskList list;
        list.show();
        const QList<QAction*> entries = list.findChild<QMenu*>(QStringLiteral("m_menuTask"))->actions();
        // The separator is an action too and counts here. The size is checked first because the
        // lines below index into the list.
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0]->text(), QStringLiteral("编辑"));
        QCOMPARE(entries[1]->text(), QStringLiteral("删除"));
        QVERIFY(entries[2]->isSeparator());
        QCOMPARE(entries[3]->text(), QStringLiteral("重复提醒…"));

        list.m_listTasks->selectRow(0);
        list.OnRepeat();
        RepeatWindow* window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        QCOMPARE(window->m_text->toPlainText(), QStringLiteral("喝水"));
        // A reminder that has no rule yet is offered 每天, index 0.
        QCOMPARE(window->m_kind->currentIndex(), 0);
        window->m_kind->setCurrentIndex(2);  // 每周, on the reminder's own weekday
        Ok(*window);
        QTRY_VERIFY(VisibleWindows<RepeatWindow>().isEmpty());
        // Still one row: the repeat was added to the selected reminder and no second one was made.
        QCOMPARE(AllNotices().size(), size_t(1));
        // The day after BYDAY= depends on when the test runs, so just the beginning is compared.
        // Run on a Monday at 23:30, the reminder is due an hour later and falls on Tuesday.
        QVERIFY(QString::fromStdString(RuleOfStored(id)).startsWith(QStringLiteral("FREQ=WEEKLY;BYDAY=")));
        const QAbstractItemModel* model = list.m_listTasks->model();
        // Column 3 is the reminder's content, and its tooltip carries the repeat. The list was
        // open all along, so this also shows that it took up the change without being reopened.
        QVERIFY(model->data(model->index(0, 3), Qt::ToolTipRole).toString().startsWith(QStringLiteral("重复：每周 ")));
        QCOMPARE(model->data(model->index(0, 1)).toString(),
                 QString::fromStdString(FormatLocalTime(FindNotice(id)->noticeTime)));

        // Opened again, it shows that repeat; 每天 (Every day) replaces it.
        list.OnRepeat();
        window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        QCOMPARE(window->m_kind->currentIndex(), 2);
        window->m_kind->setCurrentIndex(0);
        Ok(*window);
        QTRY_VERIFY(VisibleWindows<RepeatWindow>().isEmpty());
        QCOMPARE(RuleOfStored(id), std::string("FREQ=DAILY"));
        QCOMPARE(model->data(model->index(0, 3), Qt::ToolTipRole).toString(), QStringLiteral("重复：每天"));

        // Without a selected row: a new repeating reminder, listed once stored.
        list.m_listTasks->clearSelection();
        // With no row selected OnRepeat() opens an empty window, and what it stores becomes a
        // second reminder beside the first.
        list.OnRepeat();
        window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        window->m_text->setPlainText(QStringLiteral("新的"));
        Ok(*window);
        QTRY_COMPARE(model->rowCount(), 2);
    }

    // Every other week on Mondays, five times: written as INTERVAL and COUNT, said in the
    // tooltip and shown again; an end before the start, or one gone, is refused.
    void anIntervalAndAnEndAreStoredAndShown() {
        const int64_t id = AddNotice("周会", NowSeconds32() + 3600, 300);
        CDialogTaskList list;
        list.show();
        list.m_listTasks->selectRow(0);
        list.OnRepeat();
        RepeatWindow* window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        QVERIFY(!window->m_until->isVisibleTo(window) && !window->m_count->isVisibleTo(window));
        window->m_kind->setCurrentIndex(2);
        for (int day = 0; day < 7; ++day) window->m_days[day]->setChecked(day == 0);
        window->m_every->setValue(2);
        window->m_end->setCurrentIndex(2);  // 重复几次后 (After a number of times)
        QVERIFY(window->m_count->isVisibleTo(window) && !window->m_until->isVisibleTo(window));
        window->m_count->setValue(5);
        Ok(*window);
        QTRY_VERIFY(VisibleWindows<RepeatWindow>().isEmpty());
        QCOMPARE(RuleOfStored(id), std::string("FREQ=WEEKLY;COUNT=5;INTERVAL=2;BYDAY=MO"));
        const QAbstractItemModel* model = list.m_listTasks->model();
        QCOMPARE(model->data(model->index(0, 3), Qt::ToolTipRole).toString(),
                 QStringLiteral("重复：每 2 周 一，共 5 次"));

        list.OnRepeat();
        window = VisibleWindows<RepeatWindow>().value(0);
        QVERIFY(window);
        QCOMPARE(window->m_every->value(), 2);
        QCOMPARE(window->m_end->currentIndex(), 2);
        QCOMPARE(window->m_count->value(), 5);
        window->m_end->setCurrentIndex(1);  // 到某天为止 (On a date)
        window->m_until->setDate(window->m_date->date().addDays(-1));
        Ok(*window);
        QCOMPARE(TakeMessage(*window), QStringLiteral("结束日期在开始日期之前"));
        window->m_date->setDate(QDate::currentDate().addDays(-30));
        window->m_until->setDate(QDate::currentDate().addDays(-10));
        Ok(*window);
        QCOMPARE(TakeMessage(*window), QStringLiteral("这个重复不会再到来"));
        window->m_until->setDate(QDate(2030, 6, 30));
        Ok(*window);
        QTRY_VERIFY(VisibleWindows<RepeatWindow>().isEmpty());
        QCOMPARE(RuleOfStored(id), std::string("FREQ=WEEKLY;UNTIL=20300630T235959;INTERVAL=2;BYDAY=MO"));
        QCOMPARE(model->data(model->index(0, 3), Qt::ToolTipRole).toString(),
                 QStringLiteral("重复：每 2 周 一，到 2030-06-30 为止"));
    }

    void aRuleTheWindowCannotShowIsLeftToTavro() {
        const int64_t id = AddNotice("imported", NowSeconds32() + 3600, 300);
        QVERIFY(SetStoredSeries(id, {"FREQ=MONTHLY;BYMONTHDAY=15", "kept as it is"}));
        CDialogTaskList list;
        list.show();
        const QAbstractItemModel* model = list.m_listTasks->model();
        QCOMPARE(model->data(model->index(0, 3), Qt::ToolTipRole).toString(),
                 QStringLiteral("重复：FREQ=MONTHLY;BYMONTHDAY=15"));
        list.m_listTasks->selectRow(0);
        list.OnRepeat();
        QVERIFY(VisibleWindows<RepeatWindow>().isEmpty());
        QVERIFY(TakeMessage(list).contains(QStringLiteral("FREQ=MONTHLY;BYMONTHDAY=15")));
        QCOMPARE(ReadRepeatSeries().at(id).series, std::string("kept as it is"));
    }
};

QTEST_MAIN(RepeatWindowTest)
#include "repeat_window_test.moc"
