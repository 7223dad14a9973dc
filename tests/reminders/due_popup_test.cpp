// SPDX-License-Identifier: MIT
// A due reminder answered from its notification, with the scheduler and the store of the
// test's folder and the notification recorder on a private session bus: the pop-up goes
// and the pass stores the answer as if the user had given it there.
#include <atomic>
#include <thread>

#include <QPushButton>
#include <QtTest>

#include "reminders/dlg_notice.h"
#include "reminders/notice_scheduler.h"
#include "reminders/reminder_windows.h"
#include "reminders/user_settings.h"
#include "tests/reminders/store_fixture.h"
#include "tests/support/notification_server.h"
#include "tests/support/window_steps.h"

namespace {
constexpr int kWait = 10000;

bool PopupShown() { return !VisibleWindows<CDlgNotice>().isEmpty(); }
}  // namespace

class DuePopupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QFile::remove(UserSettingsPath());
        QVERIFY(m_server.Start({QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("sound")}));
    }
    void init() { ClearStore(); }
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

private:
    NotificationServer m_server;
    std::atomic<bool> m_bRunning{false};
    std::thread m_hThread;
};

QTEST_MAIN(DuePopupTest)
#include "due_popup_test.moc"
