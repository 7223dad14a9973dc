// SPDX-License-Identifier: MIT
// The helper's sync on the offscreen platform against Radicale, with python3-caldav as the
// phone and the password in a real secret service (run in a private session bus): no
// module without an account, the account dialog's test and saving, the first sync, a
// change here sent a few seconds later, a failure shown and, once it lasts, told once.
#include <fstream>
#include <sstream>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "app/helper_sync.h"
#include "caldav_server.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "desktop/sync_account_dialog.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

class HelperSyncTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutAnAccountNothingIsLoaded();
    void theDialogTestsAndSavesAndTheFirstSyncBringsThePhonesTask();
    void aChangeHereGoesUpAFewSecondsLater();
    void aFailureShowsInTheStatusAndOnceItLastsIsTold();
    void anAccountRemovedMeanwhileIsDroppedAtOnceAndOneAddedAgainStartsAfresh();
    void cleanupTestCase();

private:
    bool Mapped(const char* library) const;
    bool StoreHas(const std::string& text) const;
    std::string PhoneList() const;

    TempDir m_dir;
    std::unique_ptr<CaldavServer> m_server;
    std::string m_store;
    std::unique_ptr<NoticeStore> m_connection;
    std::unique_ptr<HelperSync> m_sync;
    std::string m_calendar;
};

// Searches the memory map of this process, so a library counts as loaded whoever pulled it in. The
// test program itself must therefore not link the sync module or Qt Network, or the checks made
// without an account would fail.
bool HelperSyncTest::Mapped(const char* library) const {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

// Opens a connection of its own on every call, so a hit means that the row reached the database
// file. A store that cannot be opened leaves the list empty and gives false, and a polling caller
// tries again.
bool HelperSyncTest::StoreHas(const std::string& text) const {
    std::string error;
    auto db = NoticeDb::Open(m_store, error);
    std::vector<sNotice> rows;
    if (db) db->List(true, rows);
    return std::any_of(rows.begin(), rows.end(), [&](const sNotice& n) { return n.noticeContent == text; });
}

// Needs the calendar address that the dialog slot puts into m_calendar.
std::string HelperSyncTest::PhoneList() const { return Phone(m_server->url(), m_calendar, {"list"}).output; }

void HelperSyncTest::initTestCase() {
    m_server = std::make_unique<CaldavServer>(ServerKind::Radicale, FreshFolder("helper-radicale"));
    QVERIFY2(m_server->running(), "Radicale did not start");
    m_store = m_dir.file("notice.db");
    m_connection = std::make_unique<NoticeStore>(m_store);
    m_sync = std::make_unique<HelperSync>(m_store, m_connection.get());
}

void HelperSyncTest::withoutAnAccountNothingIsLoaded() {
    m_sync->Start();
    QVERIFY(!m_sync->HasAccount());
    QVERIFY(m_sync->StatusLine().isEmpty());
    sNotice notice;
    notice.noticeContent = "no account yet";
    notice.noticeTime = 1900000000;
    notice.noticeInterval = 300;
    QVERIFY(m_connection->Insert(notice, WritePath::Dialog));
    QTest::qWait(200);
    QVERIFY(!Mapped("tavro-sync.so"));
    QVERIFY(!Mapped("libQt6Network"));
}

void HelperSyncTest::theDialogTestsAndSavesAndTheFirstSyncBringsThePhonesTask() {
    WriteFile(m_dir.file("task.ics"),
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:phone-helper\r\n"
              "SUMMARY:from the phone\r\nDUE:20300101T080000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT0S\r\n"
              "END:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    QSignalSpy arrived(m_sync.get(), &HelperSync::remindersArrived);
    m_sync->ShowSettings();
    // A QPointer turns null when the dialog is destroyed, which is what the wait after saving
    // looks for.
    QPointer<SyncAccountDialog> dialog = m_sync->SettingsDialog();
    QVERIFY(dialog && dialog->isVisible());
    dialog->findChild<QLineEdit*>("syncUrl")->setText(QString::fromStdString(m_server->url()));
    dialog->findChild<QLineEdit*>("syncUser")->setText("alice");
    dialog->findChild<QLineEdit*>("syncPassword")->setText("wrong");
    dialog->findChild<QLineEdit*>("syncCalendar")->setText("Helper");
    auto* test = dialog->findChild<QPushButton*>("syncTest");
    test->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->Status().contains("401"), 15000);
    dialog->findChild<QLineEdit*>("syncPassword")->setText("secret");
    test->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->Status().contains("Helper"), 15000);
    QVERIFY2(!m_sync->HasAccount(), "a test stored the account");

    // The phone's task is there before the first sync.
    dialog->findChild<QPushButton*>("syncSave")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 15000);
    QVERIFY(m_sync->HasAccount());
    std::string error;
    {
        // The inner block ends this extra connection before the next sync is asked for.
        auto db = NoticeDb::Open(m_store, error);
        std::optional<SyncAccount> account;
        QVERIFY(db && SyncStore(*db).ReadAccount(account) && account);
        QCOMPARE(account->passwordSource, std::string("keyring"));
        m_calendar = account->calendarUrl;
    }
    QCOMPARE(Phone(m_server->url(), m_calendar, {"put", m_dir.file("task.ics")}).status, 0);
    // Saving may already have set off a sync before the task was put, so another is asked for
    // explicitly.
    m_sync->SyncNow();
    QTRY_VERIFY_WITH_TIMEOUT(StoreHas("from the phone"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!arrived.isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->StatusLine().contains("上次同步"), 5000);
    QVERIFY(Mapped("tavro-sync.so"));
    // What was here before the account went up with it.
    QTRY_VERIFY_WITH_TIMEOUT(PhoneList().find("\tno account yet\t") != std::string::npos, 30000);
}

void HelperSyncTest::aChangeHereGoesUpAFewSecondsLater() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->Syncing(), 20000);
    sNotice notice;
    notice.noticeContent = "made in the helper";
    notice.noticeTime = 1900000000;
    notice.noticeInterval = 600;
    QVERIFY(m_connection->Insert(notice, WritePath::Dialog));
    QTRY_VERIFY_WITH_TIMEOUT(PhoneList().find("\tmade in the helper\t") != std::string::npos, 20000);
}

void HelperSyncTest::aFailureShowsInTheStatusAndOnceItLastsIsTold() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->Syncing(), 20000);
    m_server->Stop();
    QSignalSpy told(m_sync.get(), &HelperSync::lastingFailure);
    QSignalSpy state(m_sync.get(), &HelperSync::stateChanged);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        state.clear();
        m_sync->SyncNow();  // at once, past the backoff
        QTRY_VERIFY_WITH_TIMEOUT(!state.isEmpty() && !m_sync->Syncing(), 20000);
        QVERIFY2(m_sync->StatusLine().contains("同步失败"), qPrintable(m_sync->StatusLine()));
        QCOMPARE(told.size(), attempt < 3 ? 0 : 1);
    }
    // In the interface's language, as the helper's own words are.
    QVERIFY2(m_sync->StatusLine().contains("无法连接 127.0.0.1"), qPrintable(m_sync->StatusLine()));
    QVERIFY(m_sync->StatusLine().contains("上次同步"));
    QVERIFY(told.front().front().toString().contains("无法连接"));
}

// tavro account remove and add while the helper runs, in the backoff of the failures above:
// tavro tells the helper that the store changed, and nothing else.
void HelperSyncTest::anAccountRemovedMeanwhileIsDroppedAtOnceAndOneAddedAgainStartsAfresh() {
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->Syncing(), 20000);
    std::optional<SyncAccount> account;
    std::string error;
    {
        auto db = NoticeDb::Open(m_store, error);
        QVERIFY(db && SyncStore(*db).ReadAccount(account) && account);
        QVERIFY(SyncStore(*db).Drop());
    }
    QSignalSpy state(m_sync.get(), &HelperSync::stateChanged);
    m_sync->StoreChanged();
    QTRY_VERIFY_WITH_TIMEOUT(!m_sync->HasAccount(), 2000);
    QVERIFY(m_sync->StatusLine().isEmpty());
    QVERIFY(!state.isEmpty() && !state.back().at(0).toBool() && state.back().at(1).toString().isEmpty());
    m_sync->SyncNow();
    QVERIFY(!m_sync->Syncing());

    {
        auto db = NoticeDb::Open(m_store, error);
        QVERIFY(db && SyncStore(*db).Ensure() && SyncStore(*db).WriteAccount(*account));
    }
    m_sync->StoreChanged();
    QTRY_VERIFY_WITH_TIMEOUT(m_sync->HasAccount(), 2000);
    // Neither the removed account's failure nor its last success is this one's.
    QCOMPARE(m_sync->StatusLine(), QString("尚未同步"));
}

void HelperSyncTest::cleanupTestCase() {
    // The sync goes first because it was given a raw pointer to the connection, which this class
    // owns.
    m_sync.reset();
    m_connection.reset();
    m_server.reset();
}

QTEST_MAIN(HelperSyncTest)
#include "helper_sync_test.moc"
