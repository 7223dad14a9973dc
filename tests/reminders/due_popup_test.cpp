// SPDX-License-Identifier: MIT
// A due reminder answered from its notification, with the scheduler and the store of the
// test's folder and the notification recorder on a private session bus: the pop-up goes
// and the pass stores the answer as if the user had given it there.
#include <atomic>
#include <thread>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "data/data_paths.h"
#include "data/followed_store.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "reminders/dialog_task_list.h"
#include "reminders/dlg_notice.h"
#include "reminders/notice_scheduler.h"
#include "reminders/reminder_windows.h"
#include "reminders/user_settings.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/notification_server.h"
#include "tests/support/window_steps.h"

namespace {
constexpr int kWait = 10000;
const QString kWithActions = QStringLiteral("actions,body");  // and no sound: the helper rings

bool PopupShown() { return !VisibleWindows<CDlgNotice>().isEmpty(); }

QString PopupText() {
    const QList<CDlgNotice*> shown = VisibleWindows<CDlgNotice>();
    return shown.isEmpty() ? QString()
                           : shown.first()->findChild<QPlainTextEdit*>(QStringLiteral("m_strContent"))->toPlainText();
}
}  // namespace

class DuePopupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QFile::remove(UserSettingsPath());
        QVERIFY(m_canberra.isValid());
        qputenv("TAVRO_CANBERRA_LOG", CanberraLog().toLocal8Bit());
    }
    void init() {
        ClearStore();
        QFile::remove(CanberraLog());
        QVERIFY(m_server.Start({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("sound")}));
    }
    void cleanup() {
        StopNoticeScheduler(m_bRunning, m_hThread);
        CloseReminderWindows();
        QTest::qWait(50);
    }

    void laterAndFinishFromTheNotification() {
        const int64_t id = AddNotice("喝水", NowSeconds32() - 5, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_VERIFY_WITH_TIMEOUT(PopupShown(), kWait);
        CDlgNotice* popup = VisibleWindows<CDlgNotice>().first();
        // What a screen reader says when it comes up: the text, then the keys that put it off.
        QCOMPARE(popup->accessibleDescription(),
                 QStringLiteral("喝水\nCtrl+1 10 分钟后, Ctrl+2 1 小时后, Ctrl+3 明天 9:00"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 1, kWait);
        QVERIFY(m_server.Lines(QStringLiteral("notify "))
                    .first()
                    .contains(QStringLiteral(
                        "|finish|完成任务|snooze:10m|10 分钟后|snooze:1h|1 小时后|snooze:tomorrow-9|明天 9:00 ")));

        const int32_t before = NowSeconds32();
        QVERIFY(m_server.InvokeUntil(m_server.LastId(), QStringLiteral("snooze:1h"), [] { return !PopupShown(); }));
        QTRY_VERIFY_WITH_TIMEOUT(PeekNotice(id)->noticeTime >= before + 3600, kWait);
        sNotice stored = *PeekNotice(id);
        QVERIFY(stored.noticeTime <= NowSeconds32() + 3600);
        QCOMPARE(stored.isOver, 0);
        QCOMPARE(stored.noticeInterval, 300);
        QCOMPARE(stored.noticeContent, std::string("喝水"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=")).size(), 1, kWait);

        // The settings choose the "later" buttons of the next one.
        UserSettings settings;
        settings.snoozeChoices = {SnoozeChoice::FiveMinutes};
        QVERIFY(SaveUserSettings(settings));
        const int64_t second = AddNotice("second", NowSeconds32() - 5, 600);
        WakeNoticeScheduler();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 2, kWait);
        QVERIFY(m_server.Lines(QStringLiteral("notify "))
                    .last()
                    .contains(QStringLiteral("actions=default|显示提醒|finish|完成任务|snooze:5m|5 分钟后 ")));
        QVERIFY(m_server.InvokeUntil(m_server.LastId(), QStringLiteral("finish"), [] { return !PopupShown(); }));
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(second)->isOver, 1, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!PopupShown(), kWait);
        QCOMPARE(PeekNotice(id)->isOver, 0);
        QFile::remove(UserSettingsPath());
    }

    // The keyboard's way to the same choices: Ctrl+2 is the second, an hour.
    void laterFromTheKeyboard() {
        const int64_t id = AddNotice("keys", NowSeconds32() - 5, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_VERIFY_WITH_TIMEOUT(PopupShown(), kWait);
        CDlgNotice* popup = VisibleWindows<CDlgNotice>().first();
        popup->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(popup));
        const int32_t before = NowSeconds32();
        QTest::keyClick(popup, Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!PopupShown(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(PeekNotice(id)->noticeTime >= before + 3600, kWait);
        QVERIFY(PeekNotice(id)->noticeTime <= NowSeconds32() + 3600);
        QCOMPARE(PeekNotice(id)->isOver, 0);
    }

    // The answer given in the pop-up counts; a late action of its notification does nothing.
    void anActionAfterThePopupsAnswerChangesNothing() {
        const int64_t id = AddNotice("answered", NowSeconds32() - 5, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_VERIFY_WITH_TIMEOUT(PopupShown(), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.Lines(QStringLiteral("notify ")).isEmpty(), kWait);
        const uint notification = m_server.LastId();
        QTest::mouseClick(VisibleWindows<CDlgNotice>().first()->m_btnFinish, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(id)->isOver, 1, kWait);
        m_server.Invoke(notification, QStringLiteral("snooze:10m"));
        QTest::qWait(200);
        QCOMPARE(PeekNotice(id)->isOver, 1);
    }

    // A pop-up left open while two more come due: each is told at its time, says that its
    // pop-up waits and how many do, rings with the first, and is answered from its
    // notification; its pop-up is then passed over, and nothing is stored twice. The ring
    // ends with the last answer.
    void remindersDueBehindAnOpenPopupAreToldAndAnsweredAtTheirTimes() {
        QVERIFY(m_server.Start(kWithActions.split(QLatin1Char(','))));
        const int32_t now = NowSeconds32();
        const int64_t first = AddNotice("first", now - 5, 300);
        const int64_t second = AddNotice("second", now + 3, 300);
        const int64_t third = AddNotice("third", now + 5, 600);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(PopupText(), QStringLiteral("first"), kWait);

        const QString behind = QStringLiteral("\\n弹窗排在另一条提醒之后，共 %1 条在等 ");
        QTRY_VERIFY_WITH_TIMEOUT(m_server.IdOf(QStringLiteral("body=second") + behind.arg(1)) != 0, kWait);
        QVERIFY(NowSeconds32() >= now + 3);  // at its time, not before
        QTRY_VERIFY_WITH_TIMEOUT(m_server.IdOf(QStringLiteral("body=third") + behind.arg(2)) != 0, kWait);
        QVERIFY(NowSeconds32() >= now + 5);
        QCOMPARE(VisibleWindows<CDlgNotice>().size(), 1);
        QCOMPARE(PopupText(), QStringLiteral("first"));
        QVERIFY2(CanberraCalls().count(QStringLiteral("play alarm-clock-elapsed")) >= 3, qPrintable(CanberraCalls().join(u',')));

        const uint secondId = m_server.IdOf(QStringLiteral("body=second"));
        QVERIFY(m_server.InvokeUntil(secondId, QStringLiteral("finish"), [&] { return PeekNotice(second)->isOver == 1; }));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=%1").arg(secondId)).size() == 1, kWait);
        const int32_t before = NowSeconds32();
        const uint thirdId = m_server.IdOf(QStringLiteral("body=third"));
        QVERIFY(m_server.InvokeUntil(thirdId, QStringLiteral("snooze:10m"),
                                     [&] { return PeekNotice(third)->noticeTime >= before + 600; }));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=%1").arg(thirdId)).size() == 1, kWait);
        const sNotice secondStored = *PeekNotice(second);
        const sNotice thirdStored = *PeekNotice(third);
        QCOMPARE(thirdStored.isOver, 0);
        QCOMPARE(thirdStored.noticeInterval, 600);
        // The first still waits for its answer, and rings.
        QVERIFY2(!CanberraCalls().contains(QStringLiteral("destroy")), qPrintable(CanberraCalls().join(u',')));
        QVERIFY(PopupShown());

        QTest::mouseClick(VisibleWindows<CDlgNotice>().first()->m_btnFinish, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(first)->isOver, 1, kWait);
        QTRY_COMPARE_WITH_TIMEOUT(CanberraCalls().last(), QStringLiteral("destroy"), kWait);
        QTest::qWait(2500);  // the passes after it
        QVERIFY(!PopupShown());
        QCOMPARE(*PeekNotice(second), secondStored);
        QCOMPARE(*PeekNotice(third), thirdStored);
        QVERIFY(VisibleWindows<QMessageBox>().isEmpty());
        QCOMPARE(m_server.Lines(QStringLiteral("notify ")).size(), 3);
    }

    // While the task list is open no pop-up comes, but the reminders are told at their time;
    // one answered by another program meanwhile is withdrawn, and the other's pop-up comes
    // once the list closes, its notification following it without ringing again.
    void remindersDueWhileTheTaskListIsOpenAreTold() {
        const int32_t now = NowSeconds32();
        const int64_t call = AddNotice("Call mum", now + 2, 300);
        const int64_t elsewhere = AddNotice("done elsewhere", now + 2, 300);
        StartNoticeScheduler(m_bRunning, m_hThread);
        QVERIFY(OpenTaskList());
        const QString behind = QStringLiteral("\\n弹窗等提醒窗口关闭后出现，共 2 条在等 ");
        QTRY_VERIFY_WITH_TIMEOUT(m_server.IdOf(QStringLiteral("body=Call mum") + behind) != 0, kWait);
        QTRY_VERIFY_WITH_TIMEOUT(m_server.IdOf(QStringLiteral("body=done elsewhere") + behind) != 0, kWait);
        QVERIFY(m_server.Lines(QStringLiteral("notify ")).first().contains(QStringLiteral(" sound=alarm-clock-elapsed ")));
        QVERIFY(!PopupShown());

        // Its default action brings up the window it waits behind.
        CDialogTaskList* list = VisibleWindows<CDialogTaskList>().first();
        auto* other = new QWidget;
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        const uint callId = m_server.IdOf(QStringLiteral("body=Call mum"));
        QVERIFY(m_server.InvokeUntil(callId, QStringLiteral("default"),
                                     [&] { return QApplication::activeWindow() == list; }));
        delete other;

        {
            NoticeStore another(GetNoticeDbPath());
            const sNotice asRead = *PeekNotice(elsewhere);
            sNotice done = asRead;
            done.isOver = 1;
            QCOMPARE(another.UpdateIfUnchanged(asRead, done, WritePath::CliDone), NoticeStore::Written::Stored);
        }
        const uint elsewhereId = m_server.IdOf(QStringLiteral("body=done elsewhere"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=%1").arg(elsewhereId)).size() == 1, kWait);
        QVERIFY(!PopupShown());

        list->close();
        QTRY_COMPARE_WITH_TIMEOUT(PopupText(), QStringLiteral("Call mum"), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(!m_server.Lines(QStringLiteral("notify id=%1 ").arg(callId)).filter(QStringLiteral(" replaces=")).isEmpty(), kWait);
        const QString followed = m_server.Lines(QStringLiteral("notify id=%1 ").arg(callId)).last();
        QVERIFY2(followed.contains(QStringLiteral("body=Call mum actions=")) && followed.contains(QStringLiteral(" silent=1")),
                 qPrintable(followed));
        QVERIFY(m_server.InvokeUntil(callId, QStringLiteral("finish"), [] { return !PopupShown(); }));
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(call)->isOver, 1, kWait);
        QCOMPARE(m_server.Lines(QStringLiteral("notify ")).size(), 3);
    }

    // An alarm of a calendar the user follows, due behind an open pop-up, is told as a
    // reminder is and answered from its notification where it is kept, never in the
    // store's reminders.
    void aFollowedCalendarsAlarmDueBehindAPopupIsAnsweredWhereItIsKept() {
        const int32_t now = NowSeconds32();
        const int64_t first = AddNotice("first", now - 5, 300);
        FollowedAlarm alarm;
        {
            std::string error;
            auto db = NoticeDb::Open(GetNoticeDbPath(), error);
            QVERIFY2(db, error.c_str());
            FollowedStore followed(*db);
            FollowedSource source;
            source.url = "https://calendar.invalid/team.ics";
            source.name = "Team";
            QVERIFY(db->Begin() && followed.Ensure() && followed.AddSource(source));
            alarm.source = source.id;
            alarm.uid = "standup@team";
            alarm.text = "standup";
            alarm.due = now + 3;
            alarm.interval = 600;
            QVERIFY(followed.SaveAlarm(alarm) && db->Commit());
        }
        StartNoticeScheduler(m_bRunning, m_hThread);
        QTRY_COMPARE_WITH_TIMEOUT(PopupText(), QStringLiteral("first"), kWait);
        const QString told = QStringLiteral("body=standup\\n弹窗排在另一条提醒之后，共 1 条在等 ");
        QTRY_VERIFY_WITH_TIMEOUT(m_server.IdOf(told) != 0, kWait);
        const auto finishedThere = [&] {
            std::string error;
            auto db = NoticeDb::Open(GetNoticeDbPath(), error);
            std::optional<FollowedAlarm> now;
            return db && FollowedStore(*db).FindAlarm(alarm.id, now) && now && now->finished;
        };
        QVERIFY(m_server.InvokeUntil(m_server.IdOf(told), QStringLiteral("finish"), finishedThere));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=%1").arg(m_server.IdOf(told))).size() == 1,
                                 kWait);
        QCOMPARE(PeekNotice(first)->isOver, 0);
        QCOMPARE(PopupText(), QStringLiteral("first"));
        QTest::mouseClick(VisibleWindows<CDlgNotice>().first()->m_btnFinish, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(PeekNotice(first)->isOver, 1, kWait);
        QTest::qWait(2500);
        QVERIFY(!PopupShown());
        QCOMPARE(AllNotices().size(), size_t(1));
    }

private:
    QString CanberraLog() const { return m_canberra.filePath(QStringLiteral("canberra.log")); }
    QStringList CanberraCalls() const {
        QFile file(CanberraLog());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_canberra;
    NotificationServer m_server;
    std::atomic<bool> m_bRunning{false};
    std::thread m_hThread;
};

QTEST_MAIN(DuePopupTest)
#include "due_popup_test.moc"
