// SPDX-License-Identifier: MIT
// The reminder dialog on the offscreen platform, over the real store in the test's folder.
#include <atomic>
#include <thread>
#include <utility>

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimeEdit>
#include <QtTest>

#include <sqlite3.h>

#include "data/data_paths.h"
#include "reminders/dlg_notice.h"
#include "data/interval_table.h"
#include "data/notice_time.h"
#include "reminders/dialog_task_list.h"
#include "reminders/process_objects.h"
#include "tests/reminders/store_fixture.h"
#include "tests/reminders/zone.h"

namespace {

QDate ToQDate(const LocalDateTime& local) { return QDate(local.year, local.month, local.day); }

// Sets both pickers to a local date and time; returns that time in seconds.
int32_t Pick(CDlgNotice& dialog, const LocalDateTime& local) {
    dialog.m_dtDate->setDate(ToQDate(local));
    dialog.m_dtTime->setTime(QTime(local.hour, local.minute, local.second));
    // Returns the same local time as seconds, so a test can compare it with what the dialog reads
    // back from the two pickers.
    return ComposeLocalTime(local);
}

// The text box is looked up by its object name, so renaming that object makes this return null and
// the tests crash on it.
QPlainTextEdit* Edit(CDlgNotice& dialog) { return dialog.findChild<QPlainTextEdit*>(QStringLiteral("m_strContent")); }

// Finds the dialog's visible message box. The tests call it straight after a click, so the box
// must be a child of the dialog and must not hold up the click until it is answered. Returns null
// when no box is up, which callers check before they use it.
QMessageBox* ShownMessage(CDlgNotice& dialog) {
    for (QMessageBox* box : dialog.findChildren<QMessageBox*>()) {
        if (box->isVisible()) return box;
    }
    return nullptr;
}

// An existing reminder shown in state 1, as the scheduler and the task list show it.
void ShowExisting(CDlgNotice& dialog, int32_t due, int32_t interval, const char* text = "旧文本") {
    // The values go in before show(), so the form comes up with them. State 1 stands for "not
    // answered yet": the tests then expect 0 after finishing, 2 after continuing, and still 1
    // after Discard().
    dialog.m_nState = 1;
    dialog.m_sContent = text;
    dialog.m_nInterval = interval;
    dialog.m_nNoticeTime = due;
    dialog.show();
}

// Tells whether the store lock is free for others. The try runs on a second thread because the
// question is what another thread meets, not what the owner of the lock may do. A lock that was
// taken is given back at once, and the join makes the result final before it is read.
bool OtherThreadCanTakeStoreLock() {
    std::atomic<bool> taken{false};
    std::thread([&] {
        if (g_lockNotice.TryLock()) {
            taken = true;
            g_lockNotice.Unlock();
        }
    }).join();
    return taken;
}

// Puts back the table that failedInsertIsReportedAndKeepsTheText drops. Its columns must stay in
// step with what the store writes, or the second submit there fails.
const char* const kCreateTable =
    "CREATE TABLE INFO(ID INTEGER PRIMARY KEY     AUTOINCREMENT,isOver      INT    NOT NULL,"
    "noticeAddTime      INT    NOT NULL,noticeTime      INT    NOT NULL,noticeInterval      INT"
    "    NOT NULL,noticeContent      TEXT    NOT NULL);";

// Runs SQL on a connection of its own to the store's file, past the dialog and the store's own
// code. The statement runs only if the file opened; false covers a failure of either step.
bool ExecOnStoreFile(const char* statement) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(GetNoticeDbPath().c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, statement, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed on the failure path too: sqlite3_open normally hands back a handle even when it
    // reports an error, and closing a null one does nothing.
    sqlite3_close(db);
    return ok;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table of
// rows for the test of the same name, which then runs once per row and reads its values with
// QFETCH. The tests click or type into a real dialog, then look at its public fields and at the
// rows in the store.
class NoticeDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row, which is why tests can expect exactly one stored
    // reminder, or none, without clearing up after the one before.
    void init() { ClearStore(); }

    void newReminderShowsTheSubmitForm() {
        CDlgNotice dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QVERIFY(!dialog.isModal());
        QVERIFY(dialog.m_btnSubmit->isVisible());
        QVERIFY(!dialog.m_btnFinish->isVisible());
        QVERIFY(!dialog.m_btnContinue->isVisible());
        QCOMPARE(dialog.m_btnSubmit->text(), QStringLiteral("提交"));
        QCOMPARE(dialog.m_btnFinish->text(), QStringLiteral("完成任务"));
        QCOMPARE(dialog.m_btnContinue->text(), QStringLiteral("继续执行"));
        QStringList labels;
        // The order in which findChildren returns the labels is not what is tested, so both lists
        // are compared sorted. A label added to the form has to be added here as well.
        for (QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
        labels.sort();
        QCOMPARE(labels, (QStringList{QStringLiteral("开始提醒时间"), QStringLiteral("提醒频率")}));
        QCOMPARE(dialog.m_cbInterval->count(), kIntervalCount);
        for (int index = 0; index < kIntervalCount; ++index) {
            QCOMPARE(dialog.m_cbInterval->itemText(index), QString::fromUtf8(IntervalText(index)));
        }
        QCOMPARE(dialog.m_cbInterval->currentIndex(), 0);
        // The pickers show now when no time is given.
        QVERIFY(qAbs(dialog.m_nNoticeTime - NowSeconds32()) <= 2);
        // Stays 0 for a new reminder although the pickers already show the current time; an
        // existing one has its due time here.
        QCOMPARE(dialog.m_nInitialTime, 0);
        // Only direct children are checked: their geometry is in the dialog's coordinates, while
        // that of a nested widget, such as the line edit inside a date picker, is relative to its
        // own parent.
        for (QWidget* control : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            QVERIFY2(dialog.rect().contains(control->geometry()), qPrintable(control->objectName()));
        }
        // The text edit takes Enter as a new line.
        QTest::keyClicks(Edit(dialog), QStringLiteral("a"));
        QTest::keyClick(Edit(dialog), Qt::Key_Return);
        QTest::keyClicks(Edit(dialog), QStringLiteral("b"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(Edit(dialog)->toPlainText(), QStringLiteral("a\nb"));
    }

    void existingReminderShowsItsValues_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << 300 << QStringLiteral("5分钟");
        // An interval between two entries shows the lower one: 359 s is 5 minutes and 59 seconds
        // and reads as 5分钟.
        QTest::newRow("359") << 359 << QStringLiteral("5分钟");
        QTest::newRow("3600") << 3600 << QStringLiteral("60分钟");
        // Two minutes has no entry in the list and falls to 不提醒, the same as -1.
        QTest::newRow("120") << 120 << QStringLiteral("不提醒");
        QTest::newRow("-1") << -1 << QStringLiteral("不提醒");
    }
    void existingReminderShowsItsValues() {
        QFETCH(int, interval);
        QFETCH(QString, shown);
        CDlgNotice dialog;
        // Month, day, hour, minute and second all differ, so a mix-up of two fields shows in the
        // comparisons below.
        const int32_t due = ComposeLocalTime({2031, 3, 4, 5, 6, 7});
        ShowExisting(dialog, due, interval);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QVERIFY(dialog.m_btnFinish->isVisible() && dialog.m_btnContinue->isVisible());
        QVERIFY(!dialog.m_btnSubmit->isVisible());
        QCOMPARE(Edit(dialog)->toPlainText(), QStringLiteral("旧文本"));
        QCOMPARE(dialog.m_cbInterval->currentText(), shown);
        QCOMPARE(dialog.m_dtDate->date(), QDate(2031, 3, 4));
        QCOMPARE(dialog.m_dtTime->time(), QTime(5, 6, 7));
        QCOMPARE(dialog.m_nInitialTime, due);
    }

    void submitStoresTheFirstDueTime_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("interval");
        QTest::newRow("5分钟") << 0 << 300;
        QTest::newRow("60分钟") << 5 << 3600;
        // Without a reminder the interval is stored as -1, and it is added to the due time like
        // the others.
        QTest::newRow("不提醒") << 6 << -1;
    }
    void submitStoresTheFirstDueTime() {
        QFETCH(int, index);
        QFETCH(int, interval);
        CDlgNotice dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        Edit(dialog)->setPlainText(QStringLiteral("交报告 'a'; 100%"));
        dialog.m_cbInterval->setCurrentIndex(index);
        const int32_t picked = Pick(dialog, {2030, 5, 6, 10, 0, 0});
        const int32_t before = NowSeconds32();
        QTest::mouseClick(dialog.m_btnSubmit, Qt::LeftButton);

        QCOMPARE(finished.count(), 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.m_nState, 0);
        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(all[0].isOver, 0);
        QCOMPARE(all[0].noticeInterval, interval);
        // The first due time is one interval after the picked time: 10:00:00 with 300 gives
        // 10:05:00, and with -1 it gives 09:59:59.
        QCOMPARE(all[0].noticeTime, picked + interval);
        QCOMPARE(QString::fromStdString(all[0].noticeContent), QStringLiteral("交报告 'a'; 100%"));
        QVERIFY(all[0].noticeAddTime >= before && all[0].noticeAddTime <= NowSeconds32());
    }

    void submitWithoutTextSaysSoAndStaysOpen() {
        CDlgNotice dialog;
        dialog.show();
        QTest::mouseClick(dialog.m_btnSubmit, Qt::LeftButton);
        QMessageBox* box = ShownMessage(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("数据为空"));
        QVERIFY(dialog.isVisible());
        QVERIFY(AllNotices().empty());
        box->accept();
    }

    void failedInsertIsReportedAndKeepsTheText() {
        // With the table gone the insert fails while the file itself can still be opened.
        QVERIFY(ExecOnStoreFile("DROP TABLE INFO;"));
        CDlgNotice dialog;
        dialog.show();
        Edit(dialog)->setPlainText(QStringLiteral("不会丢"));
        QTest::mouseClick(dialog.m_btnSubmit, Qt::LeftButton);
        QMessageBox* box = ShownMessage(dialog);
        // The table is restored before the first check that follows the click, because a failing
        // QVERIFY leaves the function at once and would leave the tests after it without a table.
        const bool restored = ExecOnStoreFile(kCreateTable);
        QVERIFY(box);
        // The user must be able to tell a failed write from an empty text, so the two messages
        // have to differ.
        QVERIFY(box->text() != QStringLiteral("数据为空"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(Edit(dialog)->toPlainText(), QStringLiteral("不会丢"));
        QVERIFY(restored);
        box->accept();
        // Once the store works again the same dialog stores the text.
        QTest::mouseClick(dialog.m_btnSubmit, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(AllNotices().size(), size_t(1));
    }

    void continueGivesTheNextDueTime_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("movePicker");
        QTest::addColumn<int>("storedInterval");
        QTest::newRow("untouched 5分钟") << 300 << false << 300;
        // The answer takes its interval from the list, not from the old value: 359 was shown as
        // 5分钟 and comes back as 300, and 120 was shown as 不提醒 and comes back as -1.
        QTest::newRow("untouched 359 s") << 359 << false << 300;
        QTest::newRow("untouched 120 s") << 120 << false << -1;
        QTest::newRow("untouched 不提醒") << -1 << false << -1;
        QTest::newRow("picker moved to the past") << 600 << true << 600;
    }
    void continueGivesTheNextDueTime() {
        QFETCH(int, interval);
        QFETCH(bool, movePicker);
        QFETCH(int, storedInterval);
        CDlgNotice dialog;
        ShowExisting(dialog, ComposeLocalTime({2031, 3, 4, 5, 6, 7}), interval);
        Edit(dialog)->setPlainText(QStringLiteral("新文本"));
        // The picked time lies in the past on purpose: a moved picker is taken as it is, even
        // then. The 0 is not used when the pickers are left alone.
        const int32_t picked = movePicker ? Pick(dialog, {2001, 2, 3, 4, 5, 6}) : 0;
        // The dialog reads the clock somewhere between these two readings, so the checks below
        // need no tolerance, however slow the run.
        const int32_t before = NowSeconds32();
        QTest::mouseClick(dialog.m_btnContinue, Qt::LeftButton);
        const int32_t after = NowSeconds32();

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.m_nState, 2);
        QCOMPARE(dialog.m_nInterval, storedInterval);
        QCOMPARE(QString::fromStdString(dialog.m_sContent), QStringLiteral("新文本"));
        if (movePicker) {
            // No interval is added here, unlike on submit: the picked time is itself the next due
            // time.
            QCOMPARE(dialog.m_nNoticeTime, picked);
        } else {
            // Untouched pickers count from now, not from the old due time in 2031. With 不提醒 the
            // interval is -1, so the result is one second before the click.
            QVERIFY(dialog.m_nNoticeTime >= before + storedInterval);
            QVERIFY(dialog.m_nNoticeTime <= after + storedInterval);
        }
    }

    // In the hour that the autumn clock change repeats, untouched pickers still mean "from
    // now", for either of the two times that read 02:30, north and south.
    void continueUntouchedInTheRepeatedHour_data() {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("due");
        // The two rows of a zone are 3600 seconds apart yet read the same on the clock: 1729989000
        // is 00:30 UTC and 1729992600 is 01:30 UTC, both 02:30 in Berlin.
        QTest::newRow("Berlin, 02:30 CEST") << QByteArray(kBerlinZone) << 1729989000;
        QTest::newRow("Berlin, 02:30 CET") << QByteArray(kBerlinZone) << 1729992600;
        QTest::newRow("Sydney, 02:30 AEDT") << QByteArray(kSydneyZone) << 1712417400;
        QTest::newRow("Sydney, 02:30 AEST") << QByteArray(kSydneyZone) << 1712421000;
    }
    void continueUntouchedInTheRepeatedHour() {
        QFETCH(QByteArray, zone);
        QFETCH(int, due);
        // Set before the dialog is built, so that its pickers convert the due time in this zone;
        // being declared first, it also outlives the dialog.
        ScopedTimeZone local(zone.constData());
        CDlgNotice dialog;
        ShowExisting(dialog, due, 300);
        // The pickers cannot say which 02:30 is meant. Turning them back into seconds gives one
        // answer for both rows, so a dialog that compared this with the due time would take one
        // row for a moved picker and keep the old time.
        QCOMPARE(dialog.m_dtTime->time(), QTime(2, 30));
        const int32_t before = NowSeconds32();
        QTest::mouseClick(dialog.m_btnContinue, Qt::LeftButton);
        const int32_t after = NowSeconds32();
        QCOMPARE(dialog.m_nState, 2);
        QVERIFY2(dialog.m_nNoticeTime >= before + 300 && dialog.m_nNoticeTime <= after + 300,
                 qPrintable(QString::fromStdString(FormatLocalTime(dialog.m_nNoticeTime))));
    }

    // A window opens with the keyboard on the first control of its Tab order: typing goes
    // into a new reminder's text box; on an existing reminder "完成任务" (Done) has it, so Enter
    // finishes and Escape carries on; the task list's table takes the arrows.
    void keyboardStartsOnTheFirstControl() {
        CDlgNotice fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowActive(&fresh));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(fresh)));
        // With a null widget QTest sends the keys to whatever has the focus, so this also proves
        // where typing goes.
        QTest::keyClicks(static_cast<QWidget*>(nullptr), QStringLiteral("typed"));
        QCOMPARE(Edit(fresh)->toPlainText(), QStringLiteral("typed"));
        fresh.Discard();

        // Each key is paired with the state it should leave: Enter presses the focused 完成任务 for 0,
        // Escape continues for 2.
        for (const auto& [key, state] : {std::pair{Qt::Key_Return, 0}, std::pair{Qt::Key_Escape, 2}}) {
            CDlgNotice existing;
            ShowExisting(existing, ComposeLocalTime({2031, 3, 4, 5, 6, 7}), 300);
            QVERIFY(QTest::qWaitForWindowActive(&existing));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(existing.m_btnFinish));
            QTest::keyClick(static_cast<QWidget*>(nullptr), key);
            QVERIFY(!existing.isVisible());
            QCOMPARE(existing.m_nState, state);
        }

        CDialogTaskList list;
        list.show();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list.m_listTasks));
        list.Discard();
    }

    void escapeAndTheCloseBoxContinue() {
        for (bool escape : {true, false}) {
            CDlgNotice dialog;
            ShowExisting(dialog, ComposeLocalTime({2031, 3, 4, 5, 6, 7}), 300);
            // The key is sent to the interval box, which has to let it through to the dialog;
            // close() takes the way of the title bar's button.
            if (escape)
                QTest::keyClick(dialog.m_cbInterval, Qt::Key_Escape);
            else
                dialog.close();
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.m_nState, 2);
        }
        // A new reminder closed this way stores nothing.
        CDlgNotice fresh;
        fresh.show();
        QTest::keyClicks(Edit(fresh), QStringLiteral("x"));
        fresh.close();
        QVERIFY(!fresh.isVisible());
        QVERIFY(AllNotices().empty());
    }

    void finishAndEnterEndWithStateZero() {
        for (bool enter : {true, false}) {
            CDlgNotice dialog;
            ShowExisting(dialog, ComposeLocalTime({2031, 3, 4, 5, 6, 7}), 300);
            if (enter)
                QTest::keyClick(dialog.m_cbInterval, Qt::Key_Return);
            else
                QTest::mouseClick(dialog.m_btnFinish, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.m_nState, 0);
            // The state alone would not show how the dialog ended; finishing must also count as
            // accepted.
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
    }

    // Enter outside the text box submits a new reminder like "提交" (Submit), checks included.
    void enterSubmitsANewReminder_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("text, Return") << QStringLiteral("别丢") << false;
        QTest::newRow("text, keypad Enter") << QStringLiteral("别丢") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void enterSubmitsANewReminder() {
        QFETCH(QString, text);
        QFETCH(bool, keypad);
        CDlgNotice dialog;
        dialog.show();
        Edit(dialog)->setPlainText(text);
        if (keypad)
            QTest::keyClick(dialog.m_cbInterval, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClick(dialog.m_cbInterval, Qt::Key_Return);

        // Read before the branch because both outcomes need it: no row for an empty text, exactly
        // one otherwise.
        const std::vector<sNotice> all = AllNotices();
        if (text.isEmpty()) {
            QMessageBox* box = ShownMessage(dialog);
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("数据为空"));
            QVERIFY(dialog.isVisible());
            QVERIFY(all.empty());
            box->accept();
            return;
        }
        QVERIFY(!dialog.isVisible());
        QCOMPARE(all.size(), size_t(1));
        QCOMPARE(QString::fromStdString(all[0].noticeContent), text);
        QCOMPARE(all[0].noticeInterval, 300);
    }

    // Due times are 32-bit seconds, which run out in January 2038. The pickers' range has to end
    // early enough that the interval added on submit still fits.
    void pickersHoldOnlyDatesTheTimeFieldsCanKeep() {
        CDlgNotice dialog;
        dialog.show();
        QCOMPARE(dialog.m_dtDate->maximumDate(), ToQDate(LatestPickableDate()));
        QCOMPARE(dialog.m_dtDate->minimumDate(), ToQDate(EarliestPickableDate()));
        // Beyond the maximum, so the picker pulls it back to its latest date; the last second of
        // the day and the 3600 s interval are then put on top.
        dialog.m_dtDate->setDate(QDate(2100, 1, 1));
        dialog.m_dtTime->setTime(QTime(23, 59, 59));
        dialog.m_cbInterval->setCurrentIndex(5);
        QTest::keyClicks(Edit(dialog), QStringLiteral("far"));
        QTest::mouseClick(dialog.m_btnSubmit, Qt::LeftButton);
        const std::vector<sNotice> all = AllNotices();
        QCOMPARE(all.size(), size_t(1));
        QVERIFY(all[0].noticeTime > NowSeconds32());  // no wrap into the past
    }

    void discardStoresNothingAndKeepsTheState() {
        CDlgNotice fresh;
        QSignalSpy finished(&fresh, &QDialog::finished);
        fresh.show();
        QTest::keyClicks(Edit(fresh), QStringLiteral("x"));
        fresh.Discard();
        // The second call must do nothing: finished is still counted once.
        fresh.Discard();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fresh.m_nState, 0);
        QVERIFY(AllNotices().empty());

        CDlgNotice existing;
        ShowExisting(existing, 1000, 300);
        existing.Discard();
        // Still 1, so whoever opened the dialog can tell a discarded reminder from one that was
        // finished (0) or continued (2).
        QCOMPARE(existing.m_nState, 1);
    }

    // Tab runs top to bottom and round; the focus starts on the default button ("完成任务"
    // or "提交"), as it always did; the interval box is read by its label.
    void tabRunsTopToBottomAndTheIntervalBoxIsReadByItsLabel() {
        CDlgNotice existing;
        ShowExisting(existing, 1000, 300);
        existing.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&existing));
        QCOMPARE(QApplication::focusWidget(), existing.m_btnFinish);
        // Starts after 完成任务, which has the focus, and ends with it again, so the walk covers the
        // whole circle.
        const QList<QWidget*> order = {existing.m_btnContinue, Edit(existing),        existing.m_dtDate,
                                       existing.m_dtTime,      existing.m_cbInterval, existing.m_btnFinish};
        for (QWidget* expected : order) {
            // Tab walks a date's or a time's fields before it leaves them.
            QWidget* from = QApplication::focusWidget();
            // A date or time picker may use up one Tab for each of its fields. The limit of four
            // makes a control that never lets go, such as a text box that takes Tab as text, fail
            // the check below instead of looping for ever.
            for (int field = 0; field < 4 && QApplication::focusWidget() == from; ++field) {
                QTest::keyClick(from, Qt::Key_Tab);
            }
            QCOMPARE(QApplication::focusWidget(), expected);
        }
        // Enter still finishes it, as it did when the focus started there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(existing.m_nState, 0);

        CDlgNotice fresh;
        fresh.show();
        fresh.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fresh));
        // A new reminder takes typing at once; Tab back from the text reaches "提交", past the
        // hidden "继续执行" (Continue).
        QCOMPARE(QApplication::focusWidget(), Edit(fresh));
        QTest::keyClick(Edit(fresh), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), fresh.m_btnSubmit);

        // The interface is what a screen reader would ask. It is kept and asked again after the
        // index changes, so the spoken value must follow the box.
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(fresh.m_cbInterval);
        QVERIFY(box);
        QCOMPARE(box->text(QAccessible::Name), QStringLiteral("提醒频率"));
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral("5分钟"));
        QCOMPARE(box->role(), QAccessible::ComboBox);
        fresh.m_cbInterval->setCurrentIndex(kNoReminderIndex);
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral("不提醒"));
    }

    // The dialog takes the lock and sets the flag when it is built, without being shown, and the
    // inner block's end gives both back. A dialog built with HeldByScheduler leaves the lock
    // alone, so another thread can still take it while that one lives.
    void holdsTheStoreLockAndTheStayVisibleFlagWhileItLives() {
        {
            CDlgNotice dialog;
            QCOMPARE(g_bStayVisible.load(), 1);
            QVERIFY(!OtherThreadCanTakeStoreLock());
        }
        QCOMPARE(g_bStayVisible.load(), 0);
        QVERIFY(OtherThreadCanTakeStoreLock());
        CDlgNotice popup(NoticeLockMode::HeldByScheduler);
        QVERIFY(popup.IsSchedulerPopup());
        QVERIFY(OtherThreadCanTakeStoreLock());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(NoticeDialogTest)
#include "notice_dialog_test.moc"
