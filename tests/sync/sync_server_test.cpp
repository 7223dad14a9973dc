// SPDX-License-Identifier: MIT
// The sync against real servers, Radicale and Xandikos, with python3-caldav as a second
// client ("the phone"): discovery from the bare address, round trips, conflicts, the
// pop-up's rescheduling kept local, first syncs that meet, and a stale token.
#include <map>
#include <set>

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "calendar/calendar_transfer.h"
#include "calendar/recurrence.h"
#include "alice_account.h"
#include "caldav_server.h"
#include "data/interval_table.h"
#include "data/notice_db.h"
#include "data/notice_store.h"
#include "sync/sync_account.h"
#include "sync/sync_lock.h"
#include "sync/sync_run.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_process.h"

namespace {

const char* const kForeignTask =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n"
    "BEGIN:VTODO\r\nUID:phone-weekly\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Water plants\r\n"
    "DUE:20300301T080000Z\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nDESCRIPTION:the big ones by the window\\, and the\r\n"
    "  fern\r\nX-PHONE-COLOR;X-SHADE=light:green\r\nCATEGORIES:home,garden\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:soon\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n"
    "END:VTODO\r\nEND:VCALENDAR\r\n";

// Each content line with the folds it was written with, as one string.
std::vector<std::string> UnfoldedLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        while (end != std::string::npos && end + 1 < text.size() && (text[end + 1] == ' ' || text[end + 1] == '\t')) {
            end = text.find('\n', end + 1);
        }
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end + 1 - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

class SyncServerTest : public ::testing::TestWithParam<ServerKind> {
protected:
    static void SetUpTestSuite() {}
    // Starts a server on first use and keeps it until the process ends, one for each kind.
    // Indexing the map inserts a null pointer for a new kind, which the next line fills. Tests of
    // one kind therefore share a server and the user alice, so each test must use a calendar name
    // of its own or it would see another's tasks.
    static CaldavServer& Server() {
        static std::map<ServerKind, std::unique_ptr<CaldavServer>> servers;
        auto& server = servers[GetParam()];
        if (!server) server = std::make_unique<CaldavServer>(GetParam(), FreshFolder(ServerName(GetParam())));
        return *server;
    }

    // A fatal failure here makes GoogleTest skip the test body, so a missing server gives one
    // clear message instead of a string of sync errors.
    void SetUp() override { ASSERT_TRUE(Server().running()) << "the server did not start"; }

    std::string Db(const std::string& name) { return dir.file(name + ".db"); }

    // An account on `db` for this test's own calendar.
    AccountOutcome Add(const std::string& db, const std::string& calendar) {
        return AddAccount(AliceAccount(db, Server().url(), calendar));
    }

    // Checks with EXPECT, since ASSERT can't be used in a function that returns a value. After a
    // failed run the test goes on with the report it got.
    SyncReport Sync(const std::string& db) {
        SyncRunOptions options;
        options.dbPath = db;
        options.timeoutMs = 10000;
        SyncReport report = RunSync(options);
        EXPECT_TRUE(report.ok()) << report.error;
        return report;
    }

    // Reads the store afresh on each call, so the result shows what is on disk after a sync. A
    // store that doesn't open gives an empty list.
    std::vector<sNotice> Rows(const std::string& db) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::vector<sNotice> rows;
        if (store) store->List(true, rows);
        return rows;
    }

    int64_t AddHere(const std::string& db, const std::string& text, int32_t due, int32_t interval) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        sNotice n;
        n.noticeContent = text;
        n.noticeTime = due;
        n.noticeInterval = interval;
        return store->Insert(n, WritePath::CliAdd);
    }

    void EditHere(const std::string& db, int64_t id, const std::function<void(sNotice&)>& change) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::optional<sNotice> row;
        ASSERT_TRUE(store->Find(id, row) && row);
        change(*row);
        bool changed = false;
        ASSERT_TRUE(store->Update(*row, changed, WritePath::CliEdit));
    }

    void DeleteHere(const std::string& db, int64_t id) {
        std::string error;
        auto store = NoticeDb::Open(db, error);
        bool changed = false;
        ASSERT_TRUE(store->Delete(id, changed, WritePath::CliDelete));
    }

    // Each call talks to the server directly and never touches the local database. The tests rely
    // on the form of the list output: one task a line, the UID first, then the text, with tabs
    // between.
    PhoneRun OnPhone(const std::string& calendarUrl, const std::vector<std::string>& args) {
        PhoneRun run = Phone(Server().url(), calendarUrl, args);
        EXPECT_EQ(run.status, 0) << run.output;
        return run;
    }

    // The phone stores `text` as one calendar object.
    void PutOnPhone(const std::string& calendarUrl, const std::string& text) {
        const std::string file = dir.file("phone-put.ics");
        WriteFile(file, text);
        OnPhone(calendarUrl, {"put", file});
    }

    TempDir dir;
};

// Returns a copy of the first row whose text matches exactly, or nullopt if there is none.
std::optional<sNotice> ByText(const std::vector<sNotice>& rows, const std::string& text) {
    for (const sNotice& n : rows) {
        if (n.noticeContent == text) return n;
    }
    return std::nullopt;
}

TEST_P(SyncServerTest, RoundTripsWithThePhone) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Round trips");
    ASSERT_TRUE(added.ok()) << added.error;
    EXPECT_TRUE(added.createdCalendar);
    const std::string calendar = added.account.calendarUrl;

    const int64_t milk = AddHere(db, "buy milk, eggs", 1900000000, 600);
    SyncReport report = Sync(db);
    EXPECT_EQ(report.uploaded, 1);
    EXPECT_NE(OnPhone(calendar, {"list"}).output.find("\tbuy milk, eggs\t"), std::string::npos);

    // Different fields on both sides; our PUT meets a 412 and merges.
    std::string uid = OnPhone(calendar, {"list"}).output;
    uid = uid.substr(0, uid.find('\t'));
    {
        // The UID an export of the store gives the reminder.
        std::string error;
        auto store = NoticeDb::Open(db, error);
        std::string exported;
        ASSERT_TRUE(ExportCalendarText(*store, 1800000000, exported).ok());
        EXPECT_NE(exported.find("UID:" + uid + "\r\n"), std::string::npos) << uid;
    }
    OnPhone(calendar, {"set", uid, "SUMMARY", "buy oat milk, eggs"});
    EditHere(db, milk, [](sNotice& n) { n.noticeInterval = 900; });
    report = Sync(db);
    EXPECT_TRUE(report.conflicts.empty());
    ASSERT_TRUE(ByText(Rows(db), "buy oat milk, eggs"));
    EXPECT_EQ(ByText(Rows(db), "buy oat milk, eggs")->noticeInterval, 900);
    EXPECT_NE(OnPhone(calendar, {"get", uid}).output.find("X-TAVRO-INTERVAL:900"), std::string::npos);

    EditHere(db, milk, [](sNotice& n) { n.isOver = 1; });
    Sync(db);
    EXPECT_NE(OnPhone(calendar, {"list"}).output.find("\tCOMPLETED"), std::string::npos);

    // A task from elsewhere keeps what we do not own through our edit.
    PutOnPhone(calendar, kForeignTask);
    report = Sync(db);
    EXPECT_EQ(report.downloaded, 1);
    const std::optional<sNotice> water = ByText(Rows(db), "Water plants");
    ASSERT_TRUE(water);
    EXPECT_EQ(water->noticeTime, 1898582400 - 3600);  // its earliest alarm, an hour before DUE
    const std::string asServed = OnPhone(calendar, {"get", "phone-weekly"}).output;
    EditHere(db, water->ID, [](sNotice& n) { n.noticeContent = "Water all plants"; });
    Sync(db);
    // Every line we do not own, folds included, as the server served it before our edit.
    const std::string foreign = OnPhone(calendar, {"get", "phone-weekly"}).output;
    EXPECT_NE(foreign.find("SUMMARY:Water all plants"), std::string::npos) << foreign;
    for (const std::string& line : UnfoldedLines(asServed)) {
        if (line.starts_with("SUMMARY:") || line.starts_with("DTSTAMP:") || line.starts_with("PRODID:")) continue;
        EXPECT_NE(foreign.find(line), std::string::npos) << line << "\n" << foreign;
    }

    // Deletes both ways.
    OnPhone(calendar, {"delete", uid});
    report = Sync(db);
    EXPECT_EQ(report.deletedHere, 1);
    EXPECT_FALSE(ByText(Rows(db), "buy oat milk, eggs"));
    DeleteHere(db, water->ID);
    report = Sync(db);
    EXPECT_EQ(report.deletedOnServer, 1);
    EXPECT_EQ(OnPhone(calendar, {"list"}).output, "");
}

// Sets up three clashes and settles them in a single sync: edit against edit, delete on the phone
// against edit here, and edit on the phone against delete here.
TEST_P(SyncServerTest, ConflictsFollowTheRules) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Conflicts");
    ASSERT_TRUE(added.ok()) << added.error;
    const std::string calendar = added.account.calendarUrl;
    const int64_t same = AddHere(db, "same field", 1900000000, 300);
    const int64_t editedHere = AddHere(db, "edited here", 1900000000, 300);
    const int64_t deletedHere = AddHere(db, "deleted here", 1900000000, 300);
    Sync(db);
    // Finds the text with a tab on each side, so it matches a whole field, then cuts from the
    // start of that line up to the tab. With "u1\tone\t-\nu2\ttwo\t-\n", "two" gives at 11 and
    // start 8, so the cut is 2 characters from 9: "u2". The first line has no newline before it,
    // so its cut starts at 0.
    auto uidOf = [&](const std::string& text) {
        std::string list = OnPhone(calendar, {"list"}).output;
        const size_t at = list.find("\t" + text + "\t");
        const size_t start = list.rfind('\n', at);
        return list.substr(start == std::string::npos ? 0 : start + 1,
                           at - (start == std::string::npos ? 0 : start + 1));
    };
    // The UIDs are read before any change, because the texts used to look them up are about to be
    // altered or deleted.
    const std::string sameUid = uidOf("same field");
    const std::string editedUid = uidOf("edited here");
    const std::string deletedUid = uidOf("deleted here");

    OnPhone(calendar, {"set", sameUid, "SUMMARY", "phone's words"});
    EditHere(db, same, [](sNotice& n) { n.noticeContent = "our words"; });
    OnPhone(calendar, {"delete", editedUid});
    EditHere(db, editedHere, [](sNotice& n) { n.noticeContent = "edited here, kept"; });
    OnPhone(calendar, {"set", deletedUid, "SUMMARY", "edited on the phone"});
    DeleteHere(db, deletedHere);

    const SyncReport report = Sync(db);
    // Only the field changed on both sides counts as a conflict. The two pairs of edit and delete
    // are settled without being reported.
    ASSERT_EQ(report.conflicts.size(), 1u);
    EXPECT_NE(report.conflicts[0].find("text"), std::string::npos) << report.conflicts[0];
    const std::vector<sNotice> rows = Rows(db);
    EXPECT_TRUE(ByText(rows, "phone's words"));      // the server's value wins the same field
    EXPECT_TRUE(ByText(rows, "edited here, kept"));  // an edit beats a delete, both ways
    EXPECT_TRUE(ByText(rows, "edited on the phone"));
    const std::string list = OnPhone(calendar, {"list"}).output;
    EXPECT_NE(list.find("\tedited here, kept\t"), std::string::npos) << list;
    EXPECT_NE(list.find("\tphone's words\t"), std::string::npos) << list;
    // This runs two syncs and takes the uploads of one and the downloads of the other. Both must
    // be 0, or the merge would keep sending changes back and forth.
    EXPECT_EQ(Sync(db).uploaded + Sync(db).downloaded, 0);  // settled
}

TEST_P(SyncServerTest, ThePopUpsReschedulingStaysLocal) {
    const std::string db = Db("here");
    ASSERT_TRUE(Add(db, "Nagging").ok());
    const int64_t id = AddHere(db, "nag me", 1900000000, 300);
    Sync(db);
    {
        testing::internal::CaptureStdout();
        NoticeStore helper(db);
        std::optional<sNotice> asRead;
        ASSERT_TRUE(helper.Find(id, asRead) && asRead);
        sNotice n = *asRead;
        n.noticeTime = 1900000600;  // "继续执行" (Continue): five more minutes
        ASSERT_EQ(helper.UpdateIfUnchanged(*asRead, n, WritePath::PopupReschedule), NoticeStore::Written::Stored);
        testing::internal::GetCapturedStdout();
    }
    SyncReport report = Sync(db);
    EXPECT_EQ(report.uploaded, 0);
    EXPECT_EQ(ByText(Rows(db), "nag me")->noticeTime, 1900000600);
    EditHere(db, id, [](sNotice& n) { n.noticeTime = 1900003600; });  // the user's own new time
    report = Sync(db);
    EXPECT_EQ(report.uploaded, 1);
}

TEST_P(SyncServerTest, FinishingARepeatingTaskMovesItsDueOn) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Repeating");
    ASSERT_TRUE(added.ok()) << added.error;
    PutOnPhone(added.account.calendarUrl,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:phone-bins\r\n"
               "SUMMARY:Bins out\r\nDTSTART:20300304T080000Z\r\nDUE:20300304T080000Z\r\n"
               "RRULE:FREQ=WEEKLY;COUNT=3\r\nX-PHONE-LIST:home\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    Sync(db);
    std::optional<sNotice> bins = ByText(Rows(db), "Bins out");
    ASSERT_TRUE(bins);
    EXPECT_EQ(bins->noticeTime, 1898841600);  // 2030-03-04 08:00 UTC
    {
        // "完成任务" (Done) in the pop-up: on to the next week, and sent as the user's own change.
        testing::internal::CaptureStdout();
        NoticeStore helper(db);
        helper.SetNextOccurrence(&NextOccurrence);
        const sNotice asRead = *bins;
        helper.Finish(*bins, 1898841700);
        EXPECT_EQ(bins->isOver, 0);
        ASSERT_EQ(helper.UpdateIfUnchanged(asRead, *bins, WritePath::PopupFinish), NoticeStore::Written::Stored);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(Sync(db).uploaded, 1);
    const std::string moved = OnPhone(added.account.calendarUrl, {"get", "phone-bins"}).output;
    for (const char* now : {"DTSTART:20300311T080000Z", "DUE:20300311T080000Z", "COUNT=2", "X-PHONE-LIST:home"}) {
        EXPECT_NE(moved.find(now), std::string::npos) << now << "\n" << moved;
    }
    EXPECT_EQ(Sync(db).uploaded + Sync(db).downloaded, 0);  // settled
}

// The phone's alarm before DUE makes the pop-up time; a new interval here changes only the
// interval, never when the phone has the task due. Our own nagging alarm follows it.
TEST_P(SyncServerTest, AnIntervalChangedHereReachesThePhoneAsAnInterval) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Intervals");
    ASSERT_TRUE(added.ok()) << added.error;
    PutOnPhone(added.account.calendarUrl,
               "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VTODO\r\nUID:phone-alarmed\r\n"
               "SUMMARY:Call back\r\nDUE:20300301T090000Z\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\n"
               "DESCRIPTION:soon\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    Sync(db);
    const std::optional<sNotice> call = ByText(Rows(db), "Call back");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->noticeTime, 1898586000 - 900);  // the alarm's time
    const int64_t ours = AddHere(db, "Water the fern", 1898586000, 300);
    Sync(db);
    std::string oursUid = OnPhone(added.account.calendarUrl, {"list"}).output;
    oursUid = oursUid.substr(0, oursUid.find("\tWater the fern"));
    oursUid = oursUid.substr(oursUid.rfind('\n') + 1);
    const struct {
        int32_t interval;
        const char* nagging;  // our alarm's pace on the phone; null: no alarm of ours
    } steps[] = {
        {kNoReminderInterval, nullptr}, {600, "DURATION:PT10M\nREPEAT:144\n"}, {1800, "DURATION:PT30M\nREPEAT:48\n"}};
    for (const auto& step : steps) {
        EditHere(db, call->ID, [&](sNotice& n) { n.noticeInterval = step.interval; });
        EditHere(db, ours, [&](sNotice& n) { n.noticeInterval = step.interval; });
        EXPECT_EQ(Sync(db).uploaded, 2) << step.interval;
        const std::string served = OnPhone(added.account.calendarUrl, {"get", "phone-alarmed"}).output;
        EXPECT_NE(served.find("DUE:20300301T090000Z"), std::string::npos) << step.interval << "\n" << served;
        EXPECT_NE(served.find("TRIGGER:-PT15M"), std::string::npos) << step.interval << "\n" << served;
        EXPECT_NE(served.find("X-TAVRO-INTERVAL:" + std::to_string(step.interval)), std::string::npos) << served;
        const std::string mine = OnPhone(added.account.calendarUrl, {"get", oursUid}).output;
        EXPECT_NE(mine.find("DUE:20300301T090000Z"), std::string::npos) << step.interval << "\n" << mine;
        const std::vector<std::string> lines = UnfoldedLines(mine);
        const auto alarms = std::count(lines.begin(), lines.end(), "BEGIN:VALARM\n");
        EXPECT_EQ(alarms, step.nagging ? 1 : 0) << step.interval << "\n" << mine;
        if (step.nagging) {
            EXPECT_NE(mine.find(step.nagging), std::string::npos) << step.interval << "\n" << mine;
        }
        EXPECT_EQ(Sync(db).uploaded + Sync(db).downloaded, 0) << step.interval;  // settled
        EXPECT_EQ(ByText(Rows(db), "Water the fern")->noticeInterval, step.interval);
    }
}

// Both stores hold the same three UIDs before either has an account. The laptop fills the
// calendar, then the desktop's first sync meets entries it already has and must pair them by UID.
TEST_P(SyncServerTest, TwoStoresImportingOneFileMakeNoDuplicate) {
    const std::string file =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
        "BEGIN:VTODO\r\nUID:shared-1\r\nSUMMARY:one\r\nDUE:20300101T080000Z\r\nEND:VTODO\r\n"
        "BEGIN:VTODO\r\nUID:shared-2\r\nSUMMARY:two\r\nDUE:20300101T090000Z\r\nEND:VTODO\r\n"
        "BEGIN:VEVENT\r\nUID:shared-3\r\nSUMMARY:meeting\r\nDTSTART:20300102T090000Z\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    std::string calendar;
    for (const char* name : {"laptop", "desktop"}) {
        std::string error;
        auto store = NoticeDb::Open(Db(name), error);
        ASSERT_TRUE(ImportCalendarText(*store, file, 1800000000, "file").ok());
        // Closes the store before Add and Sync open the same file.
        store.reset();
        const AccountOutcome added = Add(Db(name), "Shared");
        ASSERT_TRUE(added.ok()) << added.error;
        calendar = added.account.calendarUrl;
        Sync(Db(name));
    }
    // The event goes up as a to-do, which the other store takes as its own.
    const std::string list = OnPhone(calendar, {"list"}).output;
    // Each task is one line, so three newlines mean three tasks; without the pairing there would
    // be six.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 3) << list;
    EXPECT_NE(list.find("shared-3\tmeeting\t"), std::string::npos) << list;
    EXPECT_EQ(Rows(Db("desktop")).size(), 3u);
}

// Names of one length in a script without ASCII letters each get a calendar of their own,
// and the same name again finds the one made.
TEST_P(SyncServerTest, CalendarsNamedInAnyScriptAreMadeApart) {
    std::map<std::string, std::string> made;
    for (const char* name : {"工作", "学习", "Küche", "Kuche"}) {
        const AccountOutcome added = Add(Db(name), name);
        ASSERT_TRUE(added.ok()) << name << ": " << added.error;
        EXPECT_TRUE(added.createdCalendar) << name;
        EXPECT_EQ(added.account.calendarName, name);
        made[name] = added.account.calendarUrl;
    }
    std::set<std::string> urls;
    for (const auto& [name, url] : made) urls.insert(url);
    EXPECT_EQ(urls.size(), made.size());
    const AccountOutcome again = Add(Db("again"), "工作");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_FALSE(again.createdCalendar);
    EXPECT_EQ(again.account.calendarUrl, made["工作"]);
}

TEST_P(SyncServerTest, AStaleTokenEndsInAResync) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Stale");
    ASSERT_TRUE(added.ok()) << added.error;
    AddHere(db, "before", 1900000000, 300);
    Sync(db);
    Sync(db);
    sqlite3* raw = nullptr;
    sqlite3_open(db.c_str(), &raw);
    const std::string stale =
        GetParam() == ServerKind::Radicale
            ? "http://radicale.org/ns/sync/0000000000000000000000000000000000000000000000000000000000000000"
            : "1234567890abcdef";
    sqlite3_exec(raw, ("UPDATE SYNC_CALENDAR SET TOKEN = '" + stale + "';").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    PutOnPhone(added.account.calendarUrl, kForeignTask);
    const SyncReport report = Sync(db);
    EXPECT_TRUE(report.fullListing);
    EXPECT_EQ(report.downloaded, 1);
    EXPECT_EQ(Rows(db).size(), 2u);
    EXPECT_FALSE(Sync(db).fullListing);  // a fresh token again
}

TEST_P(SyncServerTest, MassDeletesWaitForTheUsersWordAndSyncsNeverOverlap) {
    const std::string db = Db("here");
    const AccountOutcome added = Add(db, "Mass");
    ASSERT_TRUE(added.ok()) << added.error;
    for (int i = 0; i < 22; ++i) AddHere(db, "task " + std::to_string(i), 1900000000 + i * 60, 300);
    EXPECT_EQ(Sync(db).uploaded, 22);
    SyncRunOptions options;
    options.dbPath = db;
    options.timeoutMs = 10000;
    {
        CLockNamedMutex running;
        ASSERT_TRUE(TakeSyncLock(running, db));
        EXPECT_EQ(RunSync(options).failure, SyncFailure::Busy);
    }

    // The phone deletes 12 of the 22: nothing goes here until the user says so.
    std::vector<std::string> deletes = {"delete"};
    const std::string list = OnPhone(added.account.calendarUrl, {"list"}).output;
    for (size_t pos = 0; deletes.size() <= 12 && pos < list.size(); pos = list.find('\n', pos) + 1) {
        deletes.push_back(list.substr(pos, list.find('\t', pos) - pos));
    }
    OnPhone(added.account.calendarUrl, deletes);
    const SyncReport held = RunSync(options);
    EXPECT_EQ(held.failure, SyncFailure::NeedsConfirmation);
    EXPECT_NE(held.error.find("12 of the calendar's 22 tasks are gone"), std::string::npos) << held.error;
    EXPECT_EQ(Rows(db).size(), 22u);
    options.allowMassDelete = true;
    const SyncReport confirmed = RunSync(options);
    ASSERT_TRUE(confirmed.ok()) << confirmed.error;
    EXPECT_EQ(confirmed.deletedHere, 12);
    EXPECT_EQ(Rows(db).size(), 10u);
}

// The server's name becomes the end of each test's name, so a failure shows which server it came
// from. GoogleTest accepts only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Servers, SyncServerTest, ::testing::Values(ServerKind::Radicale, ServerKind::Xandikos),
                         [](const auto& info) { return std::string(ServerName(info.param)); });

}  // namespace

// A main of its own, because the Qt application object has to exist before any test runs and stay
// until the last one ends.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
