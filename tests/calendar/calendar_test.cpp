// SPDX-License-Identifier: MIT
// The calendar library against files of other tools, malformed files, and its own exports.
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "calendar/calendar_transfer.h"
#include "calendar/ical_import.h"
#include "data/notice_db.h"
#include "data/utf8_check.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kNow = 1750000000;

std::string Fixture(const std::string& name) { return ReadFile(std::string(TAVRO_CALENDAR_FIXTURES) + "/" + name); }

// Times without a zone are the user's local time; fix that zone (no daylight saving).
class LocalZone : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
};
const auto* const kZone = ::testing::AddGlobalTestEnvironment(new LocalZone);

CalendarReading ReadOk(const std::string& text) {
    CalendarReading reading;
    CalendarError error;
    EXPECT_TRUE(ReadCalendar(text, kNow, reading, error)) << error.line << ": " << error.reason;
    return reading;
}

sNotice Notice(std::string text, int32_t due, int32_t interval, int32_t isOver = 0, int32_t added = 1700000000) {
    sNotice n;
    n.noticeContent = std::move(text);
    n.noticeTime = due;
    n.noticeInterval = interval;
    n.isOver = isOver;
    n.noticeAddTime = added;
    return n;
}

// Everything but the row id, which a fresh store assigns anew.
struct Stored {
    int32_t isOver, added, due, interval;
    std::string text;
    bool operator==(const Stored&) const = default;
};

std::vector<Stored> Contents(NoticeDb& db) {
    std::vector<sNotice> rows;
    EXPECT_TRUE(db.List(true, rows)) << db.Error();
    std::vector<Stored> out;
    for (const sNotice& n : rows) {
        out.push_back({n.isOver, n.noticeAddTime, n.noticeTime, n.noticeInterval, n.noticeContent});
    }
    return out;
}

class CalendarStoreTest : public ::testing::Test {
protected:
    std::unique_ptr<NoticeDb> OpenStore(const std::string& name) {
        std::string error;
        auto db = NoticeDb::Open(dir.file(name), error);
        EXPECT_TRUE(db) << error;
        return db;
    }

    TempDir dir;
};

TEST(CalendarReadTest, FileOfAnotherToolWithZonesFoldsAlarmsAndAllDayDates) {
    const CalendarReading reading = ReadOk(Fixture("other_tool.ics"));
    ASSERT_EQ(reading.items.size(), 4u);
    EXPECT_EQ(reading.skipped, 1);  // the to-do without a summary; the journal is no reminder

    const sNotice& report = reading.items[0].notice;
    EXPECT_EQ(reading.items[0].uid, "0f3a9c1e-report@example.com");
    // Folded inside a multi-byte character, and put back whole.
    EXPECT_EQ(report.noticeContent, "季度报告：整理第一季度的销售数据，核对每一张发票，然后发给财务部门的王经理审阅");
    EXPECT_EQ(report.noticeTime, 1740790800);  // 09:00 in the file's own VTIMEZONE (+08:00)
    EXPECT_EQ(report.noticeInterval, 900);     // the alarm repeats every 15 minutes
    EXPECT_EQ(report.noticeAddTime, 1739581323);
    EXPECT_EQ(report.isOver, 0);

    const sNotice& lunch = reading.items[1].notice;
    EXPECT_EQ(lunch.noticeContent, "Team, lunch; bring the 'good' plates");
    EXPECT_EQ(lunch.noticeTime, 1741532400);  // the all-day date at local midnight
    EXPECT_EQ(lunch.noticeInterval, -1);
    EXPECT_EQ(lunch.noticeAddTime, kNow);

    const sNotice& passport = reading.items[2].notice;
    EXPECT_EQ(passport.isOver, 1);
    EXPECT_EQ(passport.noticeTime, 1736078400);
    EXPECT_EQ(passport.noticeInterval, -1);  // 7 minutes is not an interval reminders offer

    EXPECT_EQ(reading.items[3].notice.noticeTime, 1751644800);  // New York summer time, from the system
}

TEST(CalendarReadTest, SeveralCalendarsFloatingTimesAndLineFeedsOnly) {
    const CalendarReading reading = ReadOk(Fixture("two_calendars.ics"));
    ASSERT_EQ(reading.items.size(), 2u);
    EXPECT_EQ(reading.items[0].notice.noticeContent, "Water the plants \xf0\x9f\x8c\xb1");
    EXPECT_EQ(reading.items[0].notice.noticeTime, 1748734200);  // floating: local time
    EXPECT_EQ(reading.items[1].notice.noticeContent, "Stand-up");
    EXPECT_EQ(reading.items[1].notice.noticeTime, 1748827800);
}

TEST(CalendarReadTest, MalformedFilesAreRefusedWithLineAndReason) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\n";  // lines 1-4
    const std::string tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
    const struct {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"empty", "", 1, "no BEGIN:VCALENDAR"},
        {"plain text", "hello\n", 1, "NAME:value"},
        {"outside a calendar", "BEGIN:VTODO\nEND:VTODO\n", 1, "outside a VCALENDAR"},
        {"never ended", head + "END:VTODO\r\n", 1, "BEGIN:VCALENDAR is never ended"},
        {"crossed ends", head + "END:VCALENDAR\r\n", 5, "END:VTODO was expected"},
        {"no colon", head + "DUE\r\n" + tail, 5, "NAME:value"},
        {"continuation first", " BEGIN:VCALENDAR\r\n", 1, "no line before it"},
        {"bad utf-8", head + "DESCRIPTION:caf\xe9\r\n" + tail, 5, "UTF-8"},
        {"bad due", head + "DUE:2025-13-01\r\n" + tail, 5, "DUE"},
        {"no such day", head + "DUE:20250230T100000\r\n" + tail, 5, "not a real date"},
        {"unreadable due", head + "DUE:soon\r\n" + tail, 5, "DUE"},
        {"unknown zone", head + "DUE;TZID=Mars/Olympus:20250101T100000\r\n" + tail, 5, "unknown time zone"},
        {"after 2038", head + "DUE:20400101T000000Z\r\n" + tail, 5, "1901 to 2038"},
        {"bad interval", head + "X-TAVRO-INTERVAL:often\r\n" + tail, 5, "whole number"},
        {"bad alarm", head + "BEGIN:VALARM\r\nREPEAT:3\r\nDURATION:soon\r\nEND:VALARM\r\n" + tail, 7, "DURATION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarReading reading;
        CalendarError error;
        EXPECT_FALSE(ReadCalendar(c.text, kNow, reading, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        EXPECT_TRUE(reading.items.empty());
    }
}

TEST(CalendarReadTest, PropertiesNoReminderNeedsDoNotRefuseAFile) {
    const CalendarReading reading = ReadOk(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nLOCATION;FOO=:somewhere\r\n"
        "SOMETHING-NEW:value\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(reading.items.size(), 1u);
    EXPECT_EQ(reading.items[0].notice.noticeTime, kNow - 1);  // no time: now, with no interval
}

TEST_F(CalendarStoreTest, ExportThenImportIntoAnEmptyStoreGivesTheSameReminders) {
    auto source = OpenStore("source.db");
    const std::string longText(40, 'x');
    const std::vector<sNotice> notices = {
        Notice("买牛奶", 1800000000, 300),
        Notice("line one\nline two; with, commas \\ and \"quotes\"", 1800000300, 3600),
        Notice("没有重复的提醒" + longText + "很长很长的中文文本，超过七十五个字节", 1800000600, -1),
        Notice("done already", 1700000000, 600, 1),
        Notice("odd interval", 1800000900, 120),
    };
    for (const sNotice& n : notices) ASSERT_GT(source->Insert(n), 0) << source->Error();

    std::string text;
    const CalendarOutcome exported = ExportCalendarText(*source, kNow, text);
    ASSERT_TRUE(exported.ok()) << exported.message;
    EXPECT_EQ(exported.exported, 5);

    auto target = OpenStore("target.db");
    const CalendarOutcome imported = ImportCalendarText(*target, text, kNow, "export.ics");
    ASSERT_TRUE(imported.ok()) << imported.message;
    EXPECT_EQ(imported.added, 5);

    std::vector<Stored> expected = Contents(*source);
    expected[4].interval = -1;  // only the intervals reminders offer come back; others mean none
    EXPECT_EQ(Contents(*target), expected);
}

TEST_F(CalendarStoreTest, ExportIsRfcShaped) {
    auto db = OpenStore("notice.db");
    ASSERT_GT(db->Insert(Notice("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 1740790800, 300)), 0);
    ASSERT_GT(db->Insert(Notice("finished", 1740790800, -1, 1)), 0);
    std::string text;
    ASSERT_TRUE(ExportCalendarText(*db, kNow, text).ok());

    for (const char* part : {"PRODID:-//Tavro//", "VERSION:2.0", "UID:tavro-1-1700000000@tavro", "DUE:20250301T010000Z",
                             "CREATED:20231114T221320Z", "STATUS:NEEDS-ACTION", "X-TAVRO-INTERVAL:300",
                             "ACTION:DISPLAY", "DURATION:PT5M", "STATUS:COMPLETED"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(text.find("X-TAVRO-INTERVAL:-1"), std::string::npos);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CRLF";
        EXPECT_LE(end - start, 75u) << text.substr(start, end - start);
        start = end + 2;
    }
}

TEST_F(CalendarStoreTest, ImportingAgainUpdatesInsteadOfAdding) {
    auto db = OpenStore("notice.db");
    const std::string file = Fixture("other_tool.ics");
    CalendarOutcome first = ImportCalendarText(*db, file, kNow, "a.ics");
    ASSERT_TRUE(first.ok()) << first.message;
    EXPECT_EQ(first.added, 4);
    EXPECT_EQ(first.skipped, 1);

    // The user marks one done in the meantime; the file says otherwise and wins.
    std::vector<sNotice> rows;
    ASSERT_TRUE(db->List(true, rows));
    sNotice changedRow = rows[0];
    changedRow.noticeContent = "changed here";
    bool changed = false;
    ASSERT_TRUE(db->Update(changedRow, changed));

    CalendarOutcome second = ImportCalendarText(*db, file, kNow + 100, "a.ics");
    ASSERT_TRUE(second.ok()) << second.message;
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.updated, 4);
    const std::vector<Stored> after = Contents(*db);
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].text.substr(0, 12), "季度报告");
    EXPECT_EQ(after[1].added, kNow);  // no CREATED: the first import's time stays

    // Our own export read back into the same store finds its reminders too.
    std::string text;
    ASSERT_TRUE(ExportCalendarText(*db, kNow, text).ok());
    CalendarOutcome own = ImportCalendarText(*db, text, kNow, "own.ics");
    EXPECT_EQ(own.added, 0);
    EXPECT_EQ(own.updated, 4);
    EXPECT_EQ(Contents(*db), after);
}

TEST_F(CalendarStoreTest, AFailedImportLeavesTheStoreAsItWas) {
    auto db = OpenStore("notice.db");
    ASSERT_GT(db->Insert(Notice("kept", 1800000000, 300)), 0);
    const std::vector<Stored> before = Contents(*db);

    // A malformed file: refused with its line, nothing stored.
    std::string text = Fixture("other_tool.ics");
    text.insert(text.rfind("END:VCALENDAR"), "BEGIN:VTODO\r\nSUMMARY:late\r\nDUE:yesterday\r\nEND:VTODO\r\n");
    CalendarOutcome bad = ImportCalendarText(*db, text, kNow, "bad.ics");
    EXPECT_EQ(bad.status, CalendarStatus::BadInput);
    EXPECT_EQ(bad.message.substr(0, 11), "bad.ics:68:");
    EXPECT_EQ(Contents(*db), before);

    // A store that fails half-way (here a trigger stands in for a full disk): all rolled back.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("notice.db").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TRIGGER full AFTER INSERT ON INFO WHEN (SELECT count(*) FROM INFO) > 3 "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    CalendarOutcome failed = ImportCalendarText(*db, Fixture("other_tool.ics"), kNow, "a.ics");
    EXPECT_EQ(failed.status, CalendarStatus::StoreFailed);
    EXPECT_NE(failed.message.find("disk is full"), std::string::npos) << failed.message;
    EXPECT_EQ(Contents(*db), before);
    int64_t id = 0;
    ASSERT_TRUE(db->EnsureUidTable());
    ASSERT_TRUE(db->FindUid("0f3a9c1e-report@example.com", id));
    EXPECT_EQ(id, -1);
}

TEST_F(CalendarStoreTest, FileFunctionsReportEachKindOfFailure) {
    const std::string store = dir.file("notice.db");
    const std::string file = dir.file("out.ics");
    {
        auto db = OpenStore("notice.db");
        ASSERT_GT(db->Insert(Notice("one", 1800000000, 300)), 0);
    }
    CalendarOutcome out = ExportRemindersToFile(store, file);
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_EQ(out.exported, 1);
    CalendarOutcome in = ImportRemindersFromFile(dir.file("copy.db"), file);
    ASSERT_TRUE(in.ok()) << in.message;
    EXPECT_EQ(in.added, 1);

    EXPECT_EQ(ExportRemindersToFile(store, dir.file("missing/out.ics")).status, CalendarStatus::WriteFailed);
    EXPECT_EQ(ExportRemindersToFile(store, "/dev/full").status, CalendarStatus::WriteFailed);
    EXPECT_EQ(ExportRemindersToFile(dir.file("missing/notice.db"), file).status, CalendarStatus::StoreFailed);
    EXPECT_EQ(ImportRemindersFromFile(store, dir.file("missing.ics")).status, CalendarStatus::BadInput);
    // The earlier export is still whole after the failed ones.
    EXPECT_TRUE(ImportRemindersFromFile(dir.file("copy.db"), file).ok());

    // Through a link, the linked file is replaced and the link stays.
    std::filesystem::create_symlink(file, dir.file("link.ics"));
    ASSERT_TRUE(ExportRemindersToFile(store, dir.file("link.ics")).ok());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.ics")));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string().find(".tavro-"), std::string::npos) << "left behind: " << entry.path();
    }
}

TEST(Utf8CheckTest, RefusesWhatIsNotUtf8) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"买牛奶", true},
        {"\xf0\x9f\x8c\xb1", true},
        {"\xff", false},
        {"\xc3", false},
        {"\xc0\xaf", false} /* overlong */,
        {"\xed\xa0\x80", false} /* surrogate */,
        {"\xf4\x90\x80\x80", false} /* above U+10FFFF */,
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
