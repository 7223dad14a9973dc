// SPDX-License-Identifier: MIT
// The scheduler thread with the real store and settings file in the test's folder, its
// pop-ups on the offscreen platform, and the opens of the tool panel beside it.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>

#include "data/config_store.h"
#include "data/data_paths.h"
#include "data/notice_store.h"
#include "data/named_lock.h"
#include "reminders/dialog_task_list.h"
#include "reminders/dlg_notice.h"
#include "reminders/notice_scheduler.h"
#include "reminders/reminder_windows.h"
#include "reminders/process_objects.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/window_steps.h"

namespace {

// Runs the scheduler thread against a real store and settings file and watches from the GUI thread
// which pop-ups appear, what an answer leaves in the store and how often the thread wakes. The
// pop-ups are widgets of the GUI thread, so the tests wait with qWait() or the QTRY macros, which
// keep the event loop turning. The store is shared by turns: an open task list or notice dialog
// holds off the pop-ups, and a visible pop-up makes requested windows wait. Starts and stops work
// on the same running flag and thread object.
constexpr int kWait = 5000;
// Written without spaces on purpose. Stopping after a pass writes the same JSON back in styled
// form, so comparing the text of notice_data tells whether it was written at all.
const std::string kCompactDocument = R"({"k":"v"})";

// CDlgNotice is also the dialog for a new reminder, so visibility alone does not make one a pop-up
// of the scheduler.
QList<CDlgNotice*> Popups() {
    QList<CDlgNotice*> popups;
    for (CDlgNotice* dialog : VisibleWindows<CDlgNotice>()) {
        if (dialog->IsSchedulerPopup()) popups.append(dialog);
    }
    return popups;
}

QString PopupText(CDlgNotice* popup) {
    return popup->findChild<QPlainTextEdit*>(QStringLiteral("m_strContent"))->toPlainText();
}

std::string NoticeData() {
    std::string text;
    ConfigStore::GetValue("notice_data", text);
    return text;
}

// The scheduler thread's count of voluntary switches: how often it slept and woke.
long SchedulerWakeups() {
    // Linux lists each thread of the process here as a directory, with its name in "comm" and its
    // counters in "status".
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name != "tavro-notice") continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            // The prefix is 24 characters long and std::stol skips the blank after it. Requiring
            // the match at position 0 keeps out the line "nonvoluntary_ctxt_switches:", which
            // contains the same words.
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
        }
    }
    // No thread of that name was found, which callers can tell from a real count because that is
    // never negative.
    return -1;
}

std::string StyledCompactDocument() {
    Json::Value document;
    ParseJsonText(kCompactDocument, document);
    return StyledJsonText(document);
}

}  // namespace

class SchedulerTest : public QObject {
    Q_OBJECT

private slots:
    // Writes are allowed first, as a test before may have left the store refusing them and
    // clearing it has to write.
    void init() {
        AllowStoreWrites();
        ClearStore();
        QVERIFY(ConfigStore::SetValue("notice_data", kCompactDocument));
    }
    // QtTest calls this after a failed test too, so it undoes whatever may still be in force. The
    // thread is stopped before the windows are closed, because closing a task list lets a waiting
    // pass go ahead and raise a pop-up. Tests that have already stopped the scheduler simply stop
    // it a second time.
    void cleanup() {
        AllowStoreWrites();
        StopNoticeScheduler(m_bRunning, m_hThread);
        CloseReminderWindows();
        QTest::qWait(50);
    }

    void stopWhileWaitingEndsTheThreadAndWritesNothing() {
        StartNoticeScheduler(m_bRunning, m_hThread);
        // Read straight after the start without waiting, so the document has to be loaded by the
        // time StartNoticeScheduler() returns.
        QCOMPARE(g_noticeDoc["k"].asString(), std::string("v"));
        QTest::qWait(300);  // well inside the first second's wait
        StopNoticeScheduler(m_bRunning, m_hThread);
        QVERIFY(!m_hThread.joinable());
        // Still the compact text: no pass had begun, so there was nothing to write back.
        QCOMPARE(NoticeData(), kCompactDocument);
        QVERIFY(g_noticeDoc.isObject() && g_noticeDoc.empty());
    }

    void sleepsWhileIdleAndWhileADialogHoldsTheStore_data() {
        QTest::addColumn<bool>("taskListOpen");
        QTest::newRow("nothing due") << false;
        QTest::newRow("a task list open") << true;
    }

    void sleepsWhileIdleAndWhileADialogHoldsTheStore() {
        QFETCH(bool, taskListOpen);
        AddNotice("not yet", NowSeconds32() + 3600, 300);
        // This one is due but must not show while the list is open. It proves at the end that the
        // scheduler was held off and had not merely missed it.
        if (taskListOpen) AddNotice("due, but the list holds the store", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        if (taskListOpen) QVERIFY(OpenTaskList());
        QTest::qWait(1500);  // past the first pass's moment
        const long before = SchedulerWakeups();
        // A count of -1 would mean that the thread was not found, and the difference below would
        // then prove nothing.
        QVERIFY(before >= 0);
        QTest::qWait(3000);
        // Polling would wake it three times (once a second) or hundreds (every 10 ms).
        QVERIFY2(SchedulerWakeups() - before <= 1, qPrintable(QString::number(SchedulerWakeups() - before)));
        QVERIFY(Popups().isEmpty());
        // Closing the list frees the store, and the due reminder has to come up without any
        // further write.
        CloseReminderWindows();
        if (taskListOpen) QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
    }

    void writesWakeTheSleepingScheduler_data() {
        QTest::addColumn<bool>("otherProcess");
        QTest::newRow("this process") << false;
        QTest::newRow("another connection to the file") << true;
    }

    void writesWakeTheSleepingScheduler() {
        QFETCH(bool, otherProcess);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTest::qWait(1500);  // the first pass found nothing and the next is a minute away
        if (otherProcess) {
            sNotice notice;
            notice.noticeTime = NowSeconds32() - 1;
            notice.noticeInterval = 300;
            notice.noticeContent = "from the command line";
            QVERIFY(NoticeStore(GetNoticeDbPath()).Insert(notice, WritePath::Dialog));
        } else {
            AddNotice("from a dialog", NowSeconds32() + 1, 300);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
    }

    void dueReminderComesUpOnTopWithTheFocus() {
        const int64_t id = AddNotice("交房租", NowSeconds32() - 86400, 300);  // due while off
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        CDlgNotice* popup = Popups()[0];
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget*>(popup), kWait);
        QCOMPARE(PopupText(popup), QStringLiteral("交房租"));
        // Finishing is offered and submitting is not, which sets the pop-up apart from the dialog
        // for a new reminder.
        QVERIFY(popup->m_btnFinish->isVisible() && !popup->m_btnSubmit->isVisible());
        QVERIFY(!popup->isModal());

        QTest::mouseClick(popup->m_btnFinish, Qt::LeftButton);
        // The answer reaches the store some time after the click, so the row is polled until it
        // changes.
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(id)->isOver, 1, kWait);
        QVERIFY(Popups().isEmpty());
    }

    void severalDueAreRaisedOneAfterAnother() {
        const int32_t due = NowSeconds32() - 10;
        // All three are due at the same second and come up in the order they were added. Their
        // different intervals show that each answer went to its own reminder.
        const int64_t ids[] = {AddNotice("一", due, 300), AddNotice("二", due, 600), AddNotice("三", due, 900)};
        // Due like the others, but an interval of -1 means no reminding, so it must not come up
        // even after the three are answered.
        AddNotice("never", due, -1);
        StartNoticeScheduler(m_bRunning, m_hThread);
        const int32_t intervals[] = {300, 600, 900};
        for (int i = 0; i < 3; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
            CDlgNotice* popup = Popups()[0];
            QCOMPARE(PopupText(popup), QString::fromStdString(PeekNotice(ids[i])->noticeContent));
            // The next time counts from the moment of the answer and not from the old due time:
            // with 300 seconds and a reminder 10 seconds late it is 300 seconds from the click,
            // not 290. The two clock readings around the click bound that moment.
            const int32_t before = NowSeconds32();
            QTest::mouseClick(popup->m_btnContinue, Qt::LeftButton);
            const int32_t after = NowSeconds32();
            QTRY_VERIFY_WITH_TIMEOUT(PeekNotice(ids[i])->noticeTime != due, kWait);
            const int32_t next = PeekNotice(ids[i])->noticeTime;
            QVERIFY(next >= before + intervals[i] && next <= after + intervals[i]);
        }
        QTest::qWait(1500);
        QVERIFY(Popups().isEmpty());
    }

    void stopDuringAPassWritesTheDocumentBackAndClosesThePopup() {
        const int32_t due = NowSeconds32() - 10;
        const int64_t id = AddNotice("shown at stop", due, 300);
        // Second in the same pass. It must not follow when the stop takes the first pop-up away.
        AddNotice("next in the pass", due, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        StopNoticeScheduler(m_bRunning, m_hThread);
        QVERIFY(!m_hThread.joinable());
        // Unlike a stop during the first wait, this one comes after a pass has begun, so the
        // document is written back in styled form.
        QCOMPARE(NoticeData(), StyledCompactDocument());
        QTRY_VERIFY_WITH_TIMEOUT(Popups().isEmpty(), kWait);
        QTest::qWait(100);
        QVERIFY(Popups().isEmpty());
        // Closing the pop-up by stopping is no answer: the reminder keeps its time and stays open,
        // so it is still due at the next start.
        QCOMPARE(PeekNotice(id)->noticeTime, due);
        QCOMPARE(PeekNotice(id)->isOver, 0);
    }

    void noPassWhileATaskListIsOpenAndStopDoesNotHang() {
        AddNotice("waits", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QVERIFY(OpenTaskList());
        QCOMPARE(VisibleWindows<CDialogTaskList>().size(), 1);
        QTest::qWait(1500);  // the first pass is due meanwhile
        QVERIFY(Popups().isEmpty());
        StopNoticeScheduler(m_bRunning, m_hThread);
        QVERIFY(!m_hThread.joinable());
        // The styled text shows that the pass had already begun and was waiting for the store when
        // the stop came, though no pop-up was ever shown.
        QCOMPARE(NoticeData(), StyledCompactDocument());
        QCOMPARE(VisibleWindows<CDialogTaskList>().size(), 1);
    }

    void opensWaitWhileAPopupShowsAndHoldOffTheNextPass() {
        AddNotice("first", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);

        int listClosed = 0;
        int noticeClosed = 0;
        // A false result means that the window was not opened now but is queued. The callback
        // belongs to the window's closing and not to this call.
        QVERIFY(!OpenTaskList([&] { ++listClosed; }));
        QVERIFY(!OpenNewNoticeDialog([&] { ++noticeClosed; }));
        QTest::qWait(200);
        QVERIFY(VisibleWindows<CDialogTaskList>().isEmpty());
        // The one visible CDlgNotice is the pop-up itself.
        QCOMPARE(VisibleWindows<CDlgNotice>().size(), 1);

        // Answering the pop-up frees the store, and both queued windows open.
        QTest::mouseClick(Popups()[0]->m_btnFinish, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDialogTaskList>().size(), 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(VisibleWindows<CDlgNotice>().size(), 1, kWait);
        QCOMPARE(VisibleWindows<CDlgNotice>()[0]->m_nState, 0);

        // Due at once, but held off as long as the two windows are open.
        AddNotice("second", NowSeconds32() - 10, 300);
        QTest::qWait(1500);
        QVERIFY(Popups().isEmpty());

        CloseReminderWindows();
        // Each callback has run exactly once, and not already when its window was queued.
        QCOMPARE(listClosed, 1);
        QCOMPARE(noticeClosed, 1);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
    }

    void closingTheWindowsCancelsQueuedOpens() {
        AddNotice("due", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        int closed = 0;
        QVERIFY(!OpenNewNoticeDialog([&] { ++closed; }));
        StopNoticeScheduler(m_bRunning, m_hThread);
        CloseReminderWindows();
        // The window was never shown, yet its callback runs, so whoever asked for it still learns
        // that it is over.
        QCOMPARE(closed, 1);
        QTest::qWait(200);
        QVERIFY(VisibleWindows<CDlgNotice>().isEmpty());
        // Just the reminder added above: cancelling the queued dialog stored nothing.
        QCOMPARE(AllNotices().size(), size_t(1));
    }

    // A refused answer is said, and its reminder does not come back before the time the
    // answer gave it ("完成任务" (Done): not at all).
    void refusedAnswerIsReportedAndNotRaisedAgain() {
        const int32_t due = NowSeconds32() - 10;
        const int64_t id = AddNotice("只读", due, 300);
        // Has to come after AddNotice(), which needs to write.
        RefuseStoreWrites();
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        QTest::mouseClick(Popups()[0]->m_btnFinish, Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(!VisibleWindows<QMessageBox>().isEmpty(), kWait);
        QMessageBox* box = VisibleWindows<QMessageBox>()[0];
        QCOMPARE(box->text(), QStringLiteral("提醒保存失败"));
        box->accept();
        QTest::qWait(2500);  // two passes at least
        QVERIFY(Popups().isEmpty());
        // The row is unchanged and still due, so the store cannot be what keeps the reminder
        // quiet. The scheduler has to remember the refused answer itself.
        QCOMPARE(PeekNotice(id)->isOver, 0);
        QCOMPARE(PeekNotice(id)->noticeTime, due);
    }

    // While the store refuses the answer, the scheduler sleeps until the answer's own times:
    // it does not pass (and print the due rows) every second.
    void refusedAnswerDoesNotBringAPassEverySecond() {
        AddNotice("只读", NowSeconds32() - 10, 300);
        RefuseStoreWrites();
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        // "Continue" asks for the reminder again in 300 seconds. The store keeps the old due time,
        // and a scheduler going by that alone would find the row due each time it looked.
        QTest::mouseClick(Popups()[0]->m_btnContinue, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!VisibleWindows<QMessageBox>().isEmpty(), kWait);
        VisibleWindows<QMessageBox>()[0]->accept();
        QTest::qWait(1500);
        // Counted from here on, after the message box is gone, so that the wake-ups for the answer
        // itself stay out of the comparison.
        const long before = SchedulerWakeups();
        QTest::qWait(3000);
        QVERIFY2(SchedulerWakeups() - before <= 1, qPrintable(QString::number(SchedulerWakeups() - before)));
    }

    // A reminder changed by another program while its pop-up is up: the pop-up goes, and
    // comes again as the reminder is now while it is still due; finished, it does not.
    void popupOfAReminderChangedElsewhereGoesAndComesAgainAsItIs() {
        const int64_t id = AddNotice("as shown", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        NoticeStore another(GetNoticeDbPath());
        sNotice asRead = *PeekNotice(id);
        sNotice changed = asRead;
        changed.noticeContent = "edited elsewhere";
        QCOMPARE(another.UpdateIfUnchanged(asRead, changed, WritePath::CliEdit), NoticeStore::Written::Stored);
        QTRY_VERIFY_WITH_TIMEOUT(Popups().size() == 1 && PopupText(Popups()[0]) == QStringLiteral("edited elsewhere"),
                                 kWait);
        asRead = changed;
        changed.isOver = 1;
        QCOMPARE(another.UpdateIfUnchanged(asRead, changed, WritePath::CliEdit), NoticeStore::Written::Stored);
        QTRY_VERIFY_WITH_TIMEOUT(Popups().isEmpty(), kWait);
        QTest::qWait(1500);
        QVERIFY(Popups().isEmpty());
        QVERIFY(VisibleWindows<QMessageBox>().isEmpty());
        QCOMPARE(*PeekNotice(id), changed);
    }

    // Another process holding the settings file cannot keep the stop from ending.
    void stopGivesUpOnAHeldSettingsFile() {
        AddNotice("shown at stop", NowSeconds32() - 10, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        {
            // Held for this block alone, so the lock is given up before NoticeData() reads the
            // same file below.
            CLockNamedMutex other;
            QVERIFY(other.Lock(GetConfigDbPath(), 0));
            StopNoticeScheduler(m_bRunning, m_hThread);
            QVERIFY(!m_hThread.joinable());
        }
        // The compact text is still there: the stop gave up writing the document back and did not
        // wait for the lock.
        QCOMPARE(NoticeData(), kCompactDocument);
    }

    void startTwiceKeepsOneThreadAndStopKeepsAPlainValue() {
        // A JSON string and not an object, to see what a stop does with a document of another
        // kind. It leaves the value in g_noticeDoc, where an object is emptied.
        QVERIFY(ConfigStore::SetValue("notice_data", "\"text\""));
        StartNoticeScheduler(m_bRunning, m_hThread);
        const std::thread::id first = m_hThread.get_id();
        StartNoticeScheduler(m_bRunning, m_hThread);
        // The same id means that the second start left the running thread alone.
        QCOMPARE(m_hThread.get_id(), first);
        StopNoticeScheduler(m_bRunning, m_hThread);
        QCOMPARE(g_noticeDoc.asString(), std::string("text"));
        // The document is global and the stop has left the text in it, so it is reset by hand for
        // the tests after this one.
        g_noticeDoc = Json::Value();
    }

    // A backup put back by renaming it over the store, while the helper runs: its
    // reminders are raised, and answers go into it.
    void storeReplacedByRenameIsTakenUp() {
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTest::qWait(1500);  // the first pass found nothing and the next is a minute away
        const std::string restored = GetNoticeDbPath() + ".restore";
        std::filesystem::remove(restored);
        int64_t id = -1;
        {
            NoticeStore backup(restored);
            sNotice notice;
            notice.noticeTime = NowSeconds32() + 2;
            notice.noticeInterval = 300;
            notice.noticeContent = "from the backup";
            QVERIFY(backup.Insert(notice, WritePath::Dialog));
            id = backup.Query(-1, 0).at(0).ID;
        }
        QCOMPARE(std::rename(restored.c_str(), GetNoticeDbPath().c_str()), 0);
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        QCOMPARE(PopupText(Popups()[0]), QStringLiteral("from the backup"));
        QTest::mouseClick(Popups()[0]->m_btnFinish, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(id)->isOver, 1, kWait);
        QVERIFY(VisibleWindows<QMessageBox>().isEmpty());
    }

    // In WAL mode another program's insert goes to the -wal file alone. Last: the store
    // stays in WAL mode.
    void walStoreWrittenBySqlite3IsSeenAtOnce() {
        // SQLite records WAL mode in the database file itself, so it also holds for connections
        // opened later.
        QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"), {QString::fromStdString(GetNoticeDbPath()),
                                                               QStringLiteral("PRAGMA journal_mode=WAL;")}),
                 0);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTest::qWait(1500);
        // Read in WAL mode, so the helper's connection keeps the log after the insert's has closed.
        QVERIFY(AllNotices().empty());
        // QString::arg() replaces both places marked %1, so the reminder is added and due at the
        // same second, one second ago.
        const QString insert = QStringLiteral(
                                   "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent) "
                                   "VALUES (0, %1, %1, 300, 'written in WAL mode');")
                                   .arg(NowSeconds32() - 1);
        QCOMPARE(QProcess::execute(QStringLiteral("sqlite3"), {QString::fromStdString(GetNoticeDbPath()), insert}), 0);
        // SQLite removes the log when the last connection closes. That it still exists shows the
        // insert is waiting there and has not been moved into the main file by a closing
        // connection.
        QVERIFY(std::filesystem::exists(GetNoticeDbPath() + "-wal"));
        QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
        QCOMPARE(PopupText(Popups()[0]), QStringLiteral("written in WAL mode"));
    }

    // Round after round another program, which keeps its connection, writes into the WAL
    // store, and its commit reaches the disk a little later than its pages: the watch sees
    // the write before it can be read, and nothing after. Each is raised all the same, not
    // at the safety pass a minute later. The delays and the pauses between rounds (long
    // enough that a pass may come at once) vary with a fixed seed. After the one above:
    // the store is in WAL mode.
    void walWritesCommittedLateAreRaisedInEveryRound() {
        StartNoticeScheduler(m_bRunning, m_hThread);
        QRandomGenerator random(29);
        for (int round = 1; round <= 20; ++round) {
            QTest::qWait(1000 + random.bounded(400));
            const QString text = QStringLiteral("round %1").arg(round);
            const QString insert = QStringLiteral(
                                       "INSERT INTO INFO (isOver,noticeAddTime,noticeTime,noticeInterval,noticeContent) "
                                       "VALUES (0, %1, %1, 300, '%2');")
                                       .arg(NowSeconds32() - 1)
                                       .arg(text);
            QProcess writer;
            // Not waited for here: this thread is the one that watches the store.
            writer.start(QCoreApplication::applicationDirPath() + QStringLiteral("/slow_commit_writer"),
                         {QString::fromStdString(GetNoticeDbPath()), QString::number(50 + random.bounded(450)), insert});
            QTRY_COMPARE_WITH_TIMEOUT(Popups().size(), 1, kWait);
            QCOMPARE(PopupText(Popups()[0]), text);
            writer.closeWriteChannel();
            QTRY_COMPARE_WITH_TIMEOUT(writer.state(), QProcess::NotRunning, kWait);
            QCOMPARE(writer.exitCode(), 0);
            QTest::mouseClick(Popups()[0]->m_btnFinish, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(Popups().isEmpty(), kWait);
        }
    }

private:
    // Atomic because the scheduler thread and the test's thread share it.
    std::atomic<bool> m_bRunning{false};
    std::thread m_hThread;
};

QTEST_MAIN(SchedulerTest)
#include "scheduler_test.moc"
