// SPDX-License-Identifier: MIT
// A due reminder's notification against the recorder on a private session bus, with
// libcanberra replaced by a recorder of its calls: the actions it offers and what they
// answer, its hints, and when the helper rings itself. The ringing's rhythm with a sound
// that plays nothing.
#include <memory>
#include <optional>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "data/notice.h"
#include "desktop/alarm_ringer.h"
#include "desktop/alarm_sound.h"
#include "desktop/reminder_notification.h"
#include "tests/support/notification_server.h"

namespace {
// Upper bound in milliseconds for waits on the bus or the sound log. The QTRY macros return as
// soon as their condition holds, so a large value costs time only when a test fails.
constexpr int kWait = 10000;
// Comma-separated so that the data rows can carry capabilities as one string; each test splits it
// before starting the server. It includes "sound", which is what keeps the helper from ringing
// itself.
const QString kFull = QStringLiteral("actions,body,body-markup,sound");

// Where the callbacks of a notice leave their results. They hold it by reference, so declare it
// before the popup, which is then destroyed first. The optional tells "no snooze asked" apart from
// any due time.
struct Answers {
    int finished = 0;
    std::optional<int32_t> snoozedUntil;
};

// The notice is already a minute overdue. Its text carries "<b>" so that the body shows whether
// markup is escaped, and its two choices are the only snooze keys the notification should answer.
DueReminderNotice Notice(Answers& answers, bool sound = true) {
    DueReminderNotice notice;
    notice.text = QStringLiteral("买牛奶 <b>");
    notice.dueTime = NowSeconds32() - 60;
    notice.snoozeChoices = {SnoozeChoice::TenMinutes, SnoozeChoice::TomorrowNine};
    notice.sound = sound;
    notice.finish = [&answers] { ++answers.finished; };
    notice.snoozeUntil = [&answers](int32_t due) { answers.snoozedUntil = due; };
    return notice;
}

// A missing log reads as an empty list, the same as no calls, because init() removes the file
// before each test. Dropping empty parts removes the piece after the final newline; with it,
// endsWith("destroy") would not match.
QStringList CanberraCalls(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The counters live outside the sound, since the ringer takes ownership of the sound and the test
// still has to read them after it is gone.
struct SoundCalls {
    int plays = 0;
    int stops = 0;
    bool playable = true;
};

class RecordedSound : public AlarmSound {
public:
    explicit RecordedSound(SoundCalls& calls) : m_calls(calls) {}
    bool Play(const ReminderSound&) override {
        ++m_calls.plays;
        return m_calls.playable;
    }
    void Stop() override { ++m_calls.stops; }

private:
    SoundCalls& m_calls;
};
}  // namespace

class ReminderNotificationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // This name must match the "entry=" hint checked in the notification below.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.tavro.TavroHelper"));
        QVERIFY(m_canberra.isValid());
        // Set before any test can ring, so that the calls land in the log that CanberraCalls()
        // reads. The library path, in contrast, is read by the loader at process start and can
        // only be checked here, not set.
        qputenv("TAVRO_CANBERRA_LOG", CanberraLog().toLocal8Bit());
        // The stand-in, not the system's library: nothing may play.
        QVERIFY(qgetenv("LD_LIBRARY_PATH").contains("fake-canberra"));
    }
    void init() { QFile::remove(CanberraLog()); }

    void actionsAnswerThePopupAndItsEndWithdrawsTheNotification() {
        QVERIFY(m_server.Start(kFull.split(QLatin1Char(','))));
        Answers answers;
        auto popup = std::make_unique<QWidget>();
        popup->show();
        AnnounceDueReminder(popup.get(), Notice(answers));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 1, kWait);
        const QString line = m_server.Lines(QStringLiteral("notify ")).first();
        for (const QString& part :
             {QStringLiteral(
                  "actions=default|显示提醒|finish|完成任务|snooze:10m|10 分钟后|snooze:tomorrow-9|明天 9:00 "),
              QStringLiteral("summary=提醒："), QStringLiteral(" 到期，1 分钟前 "), QStringLiteral("body=买牛奶 &lt;b&gt; "),
              QStringLiteral("entry=io.github.tavro.TavroHelper "), QStringLiteral("sound=alarm-clock-elapsed ")}) {
            QVERIFY2(line.contains(part), qPrintable(part + QStringLiteral(" not in ") + line));
        }
        const uint id = m_server.LastId();

        const int32_t before = NowSeconds32();
        QVERIFY(
            m_server.InvokeUntil(id, QStringLiteral("snooze:10m"), [&] { return answers.snoozedUntil.has_value(); }));
        QVERIFY(*answers.snoozedUntil >= before + 600 && *answers.snoozedUntil <= NowSeconds32() + 600);
        QCOMPARE(answers.finished, 0);

        // Unknown keys, the default action and a key of another notification answer nothing;
        // the actions come in their order, so they have been seen once "finish" has.
        answers.snoozedUntil.reset();
        m_server.Invoke(id, QStringLiteral("snooze:2d"));
        m_server.Invoke(id, QStringLiteral("default"));
        m_server.Invoke(id + 1, QStringLiteral("finish"));
        m_server.Invoke(id, QStringLiteral("finish"));
        QTRY_COMPARE_WITH_TIMEOUT(answers.finished, 1, kWait);
        QVERIFY(!answers.snoozedUntil.has_value());

        popup.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("close id=")),
                                  QStringList{QStringLiteral("close id=%1").arg(id)}, kWait);
        // The server plays the sound: the helper does not ring as well.
        QVERIFY2(CanberraCalls(CanberraLog()).isEmpty(), qPrintable(CanberraCalls(CanberraLog()).join(u',')));
    }

    // The helper rings only when the notice wants sound and the server lacks the "sound"
    // capability. "actions" and "hints" are pieces searched for in the logged line: the blank
    // after "显示提醒 " proves that only the default action was sent, and "sound= timeout" that the
    // sound hint is empty.
    void whatTheServerCanDoDecidesActionsAndSound_data() {
        QTest::addColumn<QString>("capabilities");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("hints");
        QTest::addColumn<bool>("rings");
        QTest::newRow("no actions, no sound") << "body" << true << "actions=default|显示提醒 "
                                              << "sound=alarm-clock-elapsed " << true;
        QTest::newRow("actions, no sound") << "actions,body" << true << "|finish|完成任务|"
                                           << "silent=0" << true;
        QTest::newRow("sound turned off, no sound") << "actions" << false << "|finish|"
                                                    << "silent=1" << false;
        QTest::newRow("sound turned off, a server with sound") << kFull << false << "|finish|"
                                                               << "sound= timeout" << false;
    }

    void whatTheServerCanDoDecidesActionsAndSound() {
        QFETCH(QString, capabilities);
        QFETCH(bool, sound);
        QFETCH(QString, actions);
        QFETCH(QString, hints);
        QFETCH(bool, rings);
        QVERIFY(m_server.Start(capabilities.split(QLatin1Char(','))));
        Answers answers;
        auto popup = std::make_unique<QWidget>();
        AnnounceDueReminder(popup.get(), Notice(answers, sound));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 1, kWait);
        const QString line = m_server.Lines(QStringLiteral("notify ")).first();
        QVERIFY2(line.contains(actions) && line.contains(hints), qPrintable(line));
        if (rings) {
            QTRY_VERIFY_WITH_TIMEOUT(CanberraCalls(CanberraLog()).contains(QStringLiteral("play alarm-clock-elapsed")),
                                     kWait);
            // Answered: the sound ends and lets the device go.
            popup.reset();
            QTRY_VERIFY_WITH_TIMEOUT(CanberraCalls(CanberraLog()).endsWith(QStringLiteral("destroy")), kWait);
        } else {
            // Silence cannot be waited for, so this gives a wrong ring a fixed moment to reach the
            // log.
            QTest::qWait(200);
            QVERIFY2(CanberraCalls(CanberraLog()).isEmpty(), qPrintable(CanberraCalls(CanberraLog()).join(u',')));
        }
    }

    // No server at all, or one that owns the name and never says what it can do (one being
    // started on demand that does not come up): the reminder rings at once all the same.
    void theReminderRingsWhateverTheServer_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("none") << QString();
        QTest::newRow("never answers") << QStringLiteral("hang");
    }
    void theReminderRingsWhateverTheServer() {
        QFETCH(QString, server);
        if (server.isEmpty()) {
            m_server.Stop();
        } else {
            QVERIFY(m_server.Start({server}));
        }
        Answers answers;
        auto popup = std::make_unique<QWidget>();
        AnnounceDueReminder(popup.get(), Notice(answers));
        QTRY_VERIFY_WITH_TIMEOUT(CanberraCalls(CanberraLog()).contains(QStringLiteral("play alarm-clock-elapsed")),
                                 kWait);
        popup.reset();
        QTRY_VERIFY_WITH_TIMEOUT(CanberraCalls(CanberraLog()).endsWith(QStringLiteral("destroy")), kWait);
    }

    // The sound chosen in the settings: a theme's other sound by its name, a file as a file,
    // both to a server that plays sounds and when the helper rings itself.
    void theChosenSoundIsWhatRings() {
        QVERIFY(m_server.Start({QStringLiteral("body"), QStringLiteral("sound")}));
        Answers answers;
        auto popup = std::make_unique<QWidget>();
        DueReminderNotice bell = Notice(answers);
        bell.ring.themeSound = "bell";
        AnnounceDueReminder(popup.get(), bell);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 1, kWait);
        QVERIFY(m_server.Lines(QStringLiteral("notify ")).first().contains(QStringLiteral(" sound=bell ")));

        DueReminderNotice file = Notice(answers);
        file.ring.file = "/home/u/闹铃 1.oga";
        AnnounceDueReminder(popup.get(), file);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Lines(QStringLiteral("notify ")).size(), 2, kWait);
        QVERIFY(
            m_server.Lines(QStringLiteral("notify ")).last().endsWith(QStringLiteral("soundfile=/home/u/闹铃 1.oga")));
        QVERIFY(CanberraCalls(CanberraLog()).isEmpty());

        m_server.Stop();
        AnnounceDueReminder(popup.get(), file);
        QTRY_VERIFY_WITH_TIMEOUT(CanberraCalls(CanberraLog()).contains(QStringLiteral("play file /home/u/闹铃 1.oga")),
                                 kWait);
    }

    void ringsUntilEveryReminderIsAnsweredOrTheRingsAreSpent() {
        SoundCalls spent;
        QObject pending;
        AlarmRinger ringer(std::make_unique<RecordedSound>(spent), {std::chrono::milliseconds(5), 4});
        ringer.RingWhile(&pending, {});
        QTRY_COMPARE(spent.stops, 1);
        QTest::qWait(50);
        QCOMPARE(spent.plays, 4);
        QCOMPARE(spent.stops, 1);

        // Two reminders ring as one bell, which ends with the last answer; a pop-up that
        // takes over from its notification's wait keeps the ring going.
        SoundCalls two;
        AlarmRinger bell(std::make_unique<RecordedSound>(two), {std::chrono::milliseconds(60000), 12});
        auto first = std::make_unique<QObject>();
        auto second = std::make_unique<QObject>();
        bell.RingWhile(first.get(), {});
        QCOMPARE(two.plays, 1);  // at once, not a period later
        bell.RingWhile(second.get(), {});
        QCOMPARE(two.plays, 2);
        auto popup = std::make_unique<QObject>();
        bell.Hand(second.get(), popup.get());
        second.reset();
        first.reset();
        QVERIFY(bell.Ringing());
        QCOMPARE(two.stops, 0);
        popup.reset();
        QCOMPARE(two.stops, 1);
        QVERIFY(!bell.Ringing());
        QCOMPARE(two.plays, 2);

        // No sound device: one try, not one a period for a minute.
        SoundCalls silent;
        silent.playable = false;
        AlarmRinger mute(std::make_unique<RecordedSound>(silent), {std::chrono::milliseconds(5), 4});
        mute.RingWhile(&pending, {});
        QCOMPARE(silent.stops, 1);
        QTest::qWait(50);
        QCOMPARE(silent.plays, 1);
    }

private:
    QString CanberraLog() const { return m_canberra.filePath(QStringLiteral("canberra.log")); }

    QTemporaryDir m_canberra;
    NotificationServer m_server;
};

QTEST_MAIN(ReminderNotificationTest)
#include "reminder_notification_test.moc"
