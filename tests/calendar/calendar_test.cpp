// SPDX-License-Identifier: MIT
// The calendar library against files of other tools, malformed files, and its own exports.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "calendar/calendar_transfer.h"
#include "calendar/ical_component.h"
#include "calendar/ical_import.h"
#include "calendar/ical_parse.h"
#include "calendar/reminder_mapping.h"
#include "calendar/recurrence.h"
#include "calendar/zone_time.h"
#include "data/reminder_finish.h"
#include "data/notice_db.h"
#include "data/utf8_check.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kNow = 1750000000;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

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

// The user's own zone for one scope.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        setenv("TZ", "Asia/Tokyo", 1);
        tzset();
    }
};

CalendarReading ReadOk(const std::string& text) {
    CalendarReading reading;
    CalendarError error;
    EXPECT_TRUE(ReadCalendar(text, kNow, reading, error)) << error.line << ": " << error.reason;
    return reading;
}

const ReminderFields& Fields(const CalendarReading& reading, size_t index) {
    return reading.items.at(index).reading.fields;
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
    EXPECT_EQ(reading.skipped.at("without a summary"), 1);  // the journal is no reminder at all

    const ReminderFields& report = Fields(reading, 0);
    EXPECT_EQ(reading.items[0].uid, "0f3a9c1e-report@example.com");
    // Folded inside a multi-byte character, and put back whole.
    EXPECT_EQ(report.text, "季度报告：整理第一季度的销售数据，核对每一张发票，然后发给财务部门的王经理审阅");
    EXPECT_EQ(report.due, 1740790800 - 900);  // its alarm, 15 minutes before 09:00 in the file's zone (+08:00)
    EXPECT_EQ(report.interval, 900);          // the alarm repeats every 15 minutes
    EXPECT_EQ(reading.items[0].reading.created, 1739581323);
    EXPECT_FALSE(report.finished);
    EXPECT_EQ(reading.items[0].reading.fate, ItemFate::PopsUp);

    const ReminderFields& lunch = Fields(reading, 1);
    EXPECT_EQ(lunch.text, "Team, lunch; bring the 'good' plates");
    EXPECT_EQ(lunch.due, 1741532400);  // the all-day date at local midnight
    EXPECT_EQ(lunch.interval, -1);
    EXPECT_TRUE(lunch.finished);  // long past
    EXPECT_FALSE(reading.items[1].reading.created);

    const ReminderFields& passport = Fields(reading, 2);
    EXPECT_TRUE(passport.finished);
    EXPECT_EQ(passport.due, 1736078400 - 3600);
    EXPECT_EQ(passport.interval, 300);  // 7 minutes: the nearest interval reminders offer

    EXPECT_EQ(Fields(reading, 3).due, 1751644800);  // New York summer time, from the system
    EXPECT_EQ(reading.items[3].reading.fate, ItemFate::ListedOnly);
}

TEST(CalendarReadTest, SeveralCalendarsFloatingTimesAndLineFeedsOnly) {
    const CalendarReading reading = ReadOk(Fixture("two_calendars.ics"));
    ASSERT_EQ(reading.items.size(), 2u);
    EXPECT_EQ(Fields(reading, 0).text, "Water the plants \xf0\x9f\x8c\xb1");
    EXPECT_EQ(Fields(reading, 0).due, 1748734200);  // floating: local time
    EXPECT_EQ(Fields(reading, 1).text, "Stand-up");
    EXPECT_EQ(Fields(reading, 1).due, 1750037400);  // the next daily occurrence after now
    EXPECT_EQ(Fields(reading, 1).repeat.rule, "FREQ=DAILY");
}

// Calendars as other programs write them, and the reminders each must give.
TEST(CalendarReadTest, CalendarsOfOtherProgramsGiveTheirReminders) {
    struct Expected {
        const char* text;
        int32_t due;  // UTC seconds
        int32_t interval;
        ItemFate fate;
        const char* rule;
    };
    const struct {
        const char* file;
        std::vector<Expected> items;
        std::map<std::string, int> skipped;
    } cases[] = {
        {"outlook.ics",
         {// Mondays 10:00 in a Windows-named zone with no VTIMEZONE; the next Monday is moved
          // to Tuesday 14:00 by its own instance, and the alarm comes 15 minutes before.
          {"Weekly sync", 1750160700, 300, ItemFate::PopsUp, "FREQ=WEEKLY;BYDAY=MO"},
          {"Budget review", 1754002800, 600, ItemFate::PopsUp, ""}},
         {}},
        {"web_calendar.ics",
         {// Floating times are in the calendar's X-WR-TIMEZONE; an e-mail alarm raises nothing.
          {"Dentist", 1750420800, 300, ItemFate::PopsUp, ""},
          {"Picnic", 1746842400, 300, ItemFate::Finished, ""}},
         {{"cancelled", 1}, {"outside the years 1901 to 2038", 1}}},
        {"apple_tasks.ics",
         {{"Pay the rent", 1751306400, 300, ItemFate::PopsUp, ""},          // an absolute alarm
          {"Book flights", 1750413600, -1, ItemFate::Finished, ""},         // PERCENT-COMPLETE:100
          {"Water the garden", 1751443200, -1, ItemFate::ListedOnly, ""}},  // DTSTART+DURATION: due at its end
         {}},
        {"thunderbird_tasks.ics",
         {{"File the tax return", 1751274000, 600, ItemFate::PopsUp, ""},  // 12 minutes: nearest 10
          {"No UID here", 1751349600, -1, ItemFate::ListedOnly, ""},
          {"Three lessons", 1742054400, -1, ItemFate::Finished, "FREQ=WEEKLY;COUNT=3"}},  // all three past
         {}},
        {"old_mac.ics", {{"Old Mac line ends", 1751328000, -1, ItemFate::ListedOnly, ""}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const CalendarReading reading = ReadOk(Fixture(c.file));
        ASSERT_EQ(reading.items.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            SCOPED_TRACE(c.items[i].text);
            const ReminderFields& f = Fields(reading, i);
            EXPECT_EQ(f.text, c.items[i].text);
            EXPECT_EQ(f.due, c.items[i].due);
            EXPECT_EQ(f.interval, c.items[i].interval);
            EXPECT_EQ(reading.items[i].reading.fate, c.items[i].fate);
            EXPECT_EQ(f.repeat.rule, c.items[i].rule);
        }
        EXPECT_EQ(reading.skipped, c.skipped);
    }
    const CalendarReading web = ReadOk(Fixture("web_calendar.ics"));
    ASSERT_EQ(web.warnings.size(), 1u);
    EXPECT_NE(web.warnings[0].find("Far future"), std::string::npos);
    // The item without a UID is named by what it says: the same key at every reading.
    const std::string key = ReadOk(Fixture("thunderbird_tasks.ics")).items[1].uid;
    EXPECT_EQ(key.rfind("tavro-no-uid-", 0), 0u);
    EXPECT_EQ(ReadOk(Fixture("thunderbird_tasks.ics")).items[1].uid, key);
}

// RFC 5545 3.3.5: a time a clock change skips has the offset before it, a repeated time
// is its first occurrence; the same for a named zone and for the user's own zone.
TEST(CalendarReadTest, ClockChangesInANorthernAndASouthernZone) {
    const struct {
        const char* zone;
        const char* local;
        int32_t utc;
    } cases[] = {
        {"Europe/Berlin", "20250330T023000", 1743298200},  // skipped: +01:00 before the change
        {"Europe/Berlin", "20251026T023000", 1761438600},  // repeated: the first, at +02:00
        {"Europe/Berlin", "20250701T120000", 1751364000},
        {"Australia/Sydney", "20250406T023000", 1743867000},  // repeated: the first, at +11:00
        {"Australia/Sydney", "20251005T023000", 1759595400},  // skipped: +10:00 before the change
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local);
        const std::string head = "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nDUE";
        const std::string tail = std::string(c.local) + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        EXPECT_EQ(Fields(ReadOk(head + ";TZID=" + c.zone + ":" + tail), 0).due, c.utc);
        EXPECT_EQ(Fields(ReadOk(head + ";TZID=/freeassociation.sourceforge.net/" + c.zone + ":" + tail), 0).due, c.utc);
        ScopedZone local(c.zone);
        EXPECT_EQ(Fields(ReadOk(head + ":" + tail), 0).due, c.utc);
    }
}

// A floating time in the user's own zone: the wall time and back, and a time the system cannot
// split into a date still gives a valid one (no day 0 of a year 1900).
TEST(CalendarReadTest, FloatingWallTimesOfTheUsersZone) {
    ScopedZone local("Europe/Berlin");
    const icaltimetype wall = EpochToWallTime(1751364000, nullptr);
    EXPECT_EQ(std::vector<int>({wall.year, wall.month, wall.day, wall.hour, wall.minute}),
              std::vector<int>({2025, 7, 1, 12, 0}));
    EXPECT_EQ(WallTimeToEpoch(wall, nullptr), 1751364000);
    const icaltimetype beyond = EpochToWallTime(INT64_C(1) << 60, nullptr);
    EXPECT_TRUE(icaltime_is_valid_time(beyond));
    EXPECT_EQ(std::vector<int>({beyond.year, beyond.month, beyond.day}), std::vector<int>({1970, 1, 1}));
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
        {"nested too deep", head + Repeat("BEGIN:X-A\r\n", 70), 67, "nested more than 64"},
        {"line too long", head + "DESCRIPTION:" + std::string(5 << 20, 'a') + "\r\n" + tail, 5, "longer than 4 MiB"},
        {"too large", std::string((64 << 20) + 1, ' '), 1, "larger than 64 MiB"},
        {"long end quoted short", head + "END:" + std::string(500, 'Z') + "\r\n", 5, "ZZZ...\" where END:VTODO"},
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

TEST(CalendarReadTest, TerminalControlsNeverComeThroughAndErrorsQuoteLittle) {
    const CalendarReading reading = ReadOk(
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:a\x1b]52;c;aGk=\x07"
        "b\xc2\x9b\tc\\nd\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(reading.items.size(), 1u);
    EXPECT_EQ(Fields(reading, 0).text,
              "a\xef\xbf\xbd]52;c;aGk=\xef\xbf\xbd"
              "b\xef\xbf\xbd\tc\nd");

    // A whole file on one line (old Mac line ends read as one) is not quoted back.
    CalendarReading none;
    CalendarError error;
    EXPECT_FALSE(ReadCalendar("BEGIN:VCALENDAR\nEND:" + std::string(10000, '\x1b') + "\n", kNow, none, error));
    EXPECT_LT(error.reason.size(), 200u);
    EXPECT_EQ(error.reason.find('\x1b'), std::string::npos);
}

TEST(CalendarReadTest, PropertiesNoReminderNeedsDoNotRefuseAFile) {
    const CalendarReading reading = ReadOk(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nLOCATION;FOO=:somewhere\r\n"
        "SOMETHING-NEW:value\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(reading.items.size(), 1u);
    EXPECT_EQ(Fields(reading, 0).due, kNow - 1);  // no time: now, with no interval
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
    for (const sNotice& n : notices) ASSERT_GT(source->Insert(n, WritePath::CliAdd), 0) << source->Error();

    std::string text;
    const CalendarOutcome exported = ExportCalendarText(*source, kNow, text);
    ASSERT_TRUE(exported.ok()) << exported.message;
    EXPECT_EQ(exported.exported, 5);

    auto target = OpenStore("target.db");
    const CalendarOutcome imported = ImportCalendarText(*target, text, kNow, "export.ics");
    ASSERT_TRUE(imported.ok()) << imported.message;
    EXPECT_EQ(imported.added, 5);

    std::vector<Stored> expected = Contents(*source);
    expected[4].interval = 300;  // only the intervals reminders offer come back: the nearest
    EXPECT_EQ(Contents(*target), expected);
}

TEST_F(CalendarStoreTest, ExportIsRfcShaped) {
    auto db = OpenStore("notice.db");
    ASSERT_GT(db->Insert(Notice("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十", 1740790800, 300),
                         WritePath::CliAdd),
              0);
    ASSERT_GT(db->Insert(Notice("finished", 1740790800, -1, 1), WritePath::CliAdd), 0);
    std::string text;
    ASSERT_TRUE(ExportCalendarText(*db, kNow, text).ok());

    for (const char* part :
         {"PRODID:-//Tavro//", "VERSION:2.0", "UID:tavro-", "-1@tavro", "DUE:20250301T010000Z",
          "CREATED:20231114T221320Z", "STATUS:NEEDS-ACTION", "X-TAVRO-INTERVAL:300", "ACTION:DISPLAY", "DURATION:PT5M",
          "STATUS:COMPLETED", "SEQUENCE:0", "LAST-MODIFIED:20250615T150640Z"}) {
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

std::string WithLine(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(CalendarStoreTest, ImportingAgainMergesFieldByField) {
    auto db = OpenStore("notice.db");
    const std::string file = Fixture("other_tool.ics");
    CalendarOutcome first = ImportCalendarText(*db, file, kNow, "a.ics");
    ASSERT_TRUE(first.ok()) << first.message;
    EXPECT_EQ(first.added, 4);
    EXPECT_EQ(ImportSummary(first),
              "imported 4 reminders (4 added, 0 updated, 0 unchanged): 1 will pop up, 1 listed only, 2 finished; "
              "skipped 1: 1 without a summary");

    // Here the user renames the report and finishes the call.
    std::vector<sNotice> rows;
    ASSERT_TRUE(db->List(true, rows));
    bool changed = false;
    rows[0].noticeContent = "changed here";
    rows[3].isOver = 1;
    ASSERT_TRUE(db->Update(rows[0], changed, WritePath::CliEdit) && db->Update(rows[3], changed, WritePath::CliEdit));
    const std::vector<Stored> mine = Contents(*db);

    // The same file again changes nothing.
    CalendarOutcome same = ImportCalendarText(*db, file, kNow + 100, "a.ics");
    ASSERT_TRUE(same.ok()) << same.message;
    EXPECT_EQ(same.added + same.updated, 0);
    EXPECT_EQ(same.unchanged, 4);
    EXPECT_EQ(Contents(*db), mine);

    // The file moves the report's time: only that field follows it, the text stays ours.
    std::string moved = WithLine(file, "DUE;TZID=\"China Standard Time\":20250301T090000",
                                 "DUE;TZID=\"China Standard Time\":20250302T090000");
    CalendarOutcome later = ImportCalendarText(*db, moved, kNow + 200, "a.ics");
    EXPECT_EQ(later.updated, 1);
    std::vector<Stored> expected = mine;
    expected[0].due += 86400;
    EXPECT_EQ(Contents(*db), expected);

    // A file that only says the call is still pending does not revive it; one that
    // reopened it (a newer SEQUENCE) does.
    const std::string reopened = WithLine(moved, "UID:call-ny@example.com", "UID:call-ny@example.com\r\nSEQUENCE:1");
    ASSERT_TRUE(ImportCalendarText(*db, reopened, kNow + 300, "a.ics").ok());
    expected[3].isOver = 0;
    EXPECT_EQ(Contents(*db), expected);
}

// A store whose copies an earlier version kept (their table without the file print, or a
// copy it replaced) reads those items again rather than taking them as unchanged.
TEST_F(CalendarStoreTest, CopiesWithoutAFilePrintAreReadAgain) {
    const std::string file = Fixture("other_tool.ics");
    const std::string moved = WithLine(file, "DUE;TZID=\"China Standard Time\":20250301T090000",
                                       "DUE;TZID=\"China Standard Time\":20250302T090000");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("notice.db").c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE CALENDAR_COPY(UID TEXT PRIMARY KEY NOT NULL, COPY TEXT NOT NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto db = OpenStore("notice.db");
    ASSERT_TRUE(ImportCalendarText(*db, file, kNow, "a.ics").ok());
    const std::vector<Stored> first = Contents(*db);

    // An earlier version imports the moved report: its row and copy follow, its print goes.
    auto earlier = OpenStore("earlier.db");
    ASSERT_TRUE(ImportCalendarText(*earlier, moved, kNow, "a.ics").ok());
    std::optional<std::string> movedCopy;
    ASSERT_TRUE(earlier->FindCopy("0f3a9c1e-report@example.com", movedCopy) && movedCopy);
    ASSERT_TRUE(db->RememberCopy("0f3a9c1e-report@example.com", *movedCopy));
    std::vector<sNotice> rows;
    ASSERT_TRUE(db->List(true, rows));
    bool changed = false;
    rows[0].noticeTime += 86400;
    ASSERT_TRUE(db->Update(rows[0], changed, WritePath::CliEdit));

    // The first file again moves the report back: the file changed its time since that copy.
    CalendarOutcome again = ImportCalendarText(*db, file, kNow, "a.ics");
    ASSERT_TRUE(again.ok()) << again.message;
    EXPECT_EQ(again.updated, 1);
    EXPECT_EQ(again.unchanged, 3);
    EXPECT_EQ(Contents(*db), first);
    sqlite3_close(raw);
}

TEST_F(CalendarStoreTest, OwnExportsReadBackChangeNothing) {
    auto db = OpenStore("notice.db");
    ASSERT_TRUE(ImportCalendarText(*db, Fixture("other_tool.ics"), kNow, "a.ics").ok());
    ASSERT_GT(db->Insert(Notice("ours", 1800000000, 600), WritePath::CliAdd), 0);
    std::string older;
    ASSERT_TRUE(ExportCalendarText(*db, kNow, older).ok());
    // An imported item keeps its UID and what we do not read of it.
    EXPECT_NE(older.find("UID:0f3a9c1e-report@example.com"), std::string::npos);
    EXPECT_NE(older.find("DESCRIPTION:Reminder"), std::string::npos);

    // Changed here after that export: reading the older export back reverts nothing.
    std::vector<sNotice> rows;
    ASSERT_TRUE(db->List(true, rows));
    bool changed = false;
    rows[4].noticeContent = "ours, renamed";
    rows[0].noticeTime += 60;
    ASSERT_TRUE(db->Update(rows[4], changed, WritePath::CliEdit) && db->Update(rows[0], changed, WritePath::CliEdit));
    const std::vector<Stored> now = Contents(*db);
    CalendarOutcome back = ImportCalendarText(*db, older, kNow, "older.ics");
    ASSERT_TRUE(back.ok()) << back.message;
    EXPECT_EQ(back.added + back.updated, 0);
    EXPECT_EQ(Contents(*db), now);

    // The same export edited elsewhere: only the edited field comes in.
    const std::string edited = WithLine(older, "SUMMARY:ours", "SUMMARY:edited elsewhere");
    ASSERT_TRUE(ImportCalendarText(*db, edited, kNow, "edited.ics").ok());
    std::vector<Stored> expected = now;
    expected[4].text = "edited elsewhere";
    EXPECT_EQ(Contents(*db), expected);

    // Another store's export of the same rows never matches ours by row id.
    auto other = OpenStore("other.db");
    ASSERT_GT(other->Insert(Notice("other store's first", 1800000000, 300), WritePath::CliAdd), 0);
    std::string foreign;
    ASSERT_TRUE(ExportCalendarText(*other, kNow, foreign).ok());
    CalendarOutcome in = ImportCalendarText(*db, foreign, kNow, "other.ics");
    EXPECT_EQ(in.added, 1);
    EXPECT_EQ(Contents(*db).size(), now.size() + 1);
}

TEST_F(CalendarStoreTest, RepeatingItemsBecomeOneReminderThatMovesOn) {
    auto db = OpenStore("notice.db");
    CalendarOutcome in = ImportCalendarText(*db, Fixture("outlook.ics"), kNow, "outlook.ics");
    ASSERT_TRUE(in.ok()) << in.message;
    EXPECT_EQ(in.added, 2);  // the moved instance is part of its series
    std::optional<RepeatSeries> series;
    ASSERT_TRUE(db->FindSeries(1, series));
    ASSERT_TRUE(series);
    EXPECT_EQ(series->rule, "FREQ=WEEKLY;BYDAY=MO");

    // Finished: the next occurrence (Monday the 23rd is excluded), 15 minutes early.
    sNotice n;
    std::optional<sNotice> row;
    ASSERT_TRUE(db->Find(1, row) && row);
    n = *row;
    FinishReminder(n, &series->series, kNow, &NextOccurrence);
    EXPECT_EQ(n.isOver, 0);
    EXPECT_EQ(n.noticeTime, 1751269500);  // 2025-06-30 07:45 UTC: 10:00 in Berlin less 15 minutes
    // A series that has ended is finished.
    RepeatSeries once;
    std::string error;
    ASSERT_TRUE(SeriesForRule("FREQ=DAILY;COUNT=2", 1750000000, once, error)) << error;
    n.noticeTime = 1750000000;
    FinishReminder(n, &once.series, 1750000000, &NextOccurrence);
    EXPECT_EQ(n.isOver, 0);
    EXPECT_EQ(n.noticeTime, 1750086400);
    FinishReminder(n, &once.series, 1750086400, &NextOccurrence);
    EXPECT_EQ(n.isOver, 1);

    // The export writes the rule back under the original UID.
    std::string text;
    ASSERT_TRUE(ExportCalendarText(*db, kNow, text).ok());
    EXPECT_NE(text.find("UID:040000008200E00074C5B7101A82E0080000000070D1F7B2"), std::string::npos);
    EXPECT_NE(text.find("RRULE:FREQ=WEEKLY;BYDAY=MO"), std::string::npos);
    EXPECT_NE(text.find("RECURRENCE-ID;TZID=W. Europe Standard Time:20250616T100000"), std::string::npos);

    // A change made here goes onto the agreed copy: what we do not read stays as it was.
    ASSERT_TRUE(db->Find(2, row) && row);
    n = *row;
    n.noticeContent = "Budget review, room 4";
    bool changed = false;
    ASSERT_TRUE(db->Update(n, changed, WritePath::CliEdit));
    ASSERT_TRUE(ExportCalendarText(*db, kNow, text).ok());
    for (const char* kept :
         {"X-MICROSOFT-CDO-BUSYSTATUS:BUSY", "DTSTART;TZID=Tokyo Standard Time:20250801T090000", "TRIGGER:-PT1H",
          "SUMMARY:Budget review\\, room 4", "SEQUENCE:1", "LAST-MODIFIED:20250615T150640Z"}) {
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    }
    EXPECT_FALSE(SeriesForRule("every other blue moon", 0, once, error));
}

// A rule's series from a start that is not one of its own times: tavro's --at pops up
// first at the start itself, the repeat window's start date only opens the rule.
TEST(RuleSeriesTest, AStartOffTheRuleCountsOnlyForTavro) {
    constexpr int32_t kThursday = 1797467400;  // 2026-12-17 09:30 in Tokyo
    constexpr int32_t kMonday = 1797813000;    // 2026-12-21 09:30
    const struct {
        const char* rule;
        int32_t windowFirst;
    } cases[] = {
        {"FREQ=WEEKLY;BYDAY=MO,WE", kMonday},
        {"FREQ=WEEKLY;BYDAY=MO;COUNT=1", kMonday},
        {"FREQ=WEEKLY;BYDAY=TH", kThursday},  // on the rule: the start itself
        {"FREQ=DAILY", kThursday},
        {"FREQ=MONTHLY;BYMONTHDAY=1", 1798763400},  // 2027-01-01 09:30
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        RepeatSeries cli, window;
        std::string error;
        ASSERT_TRUE(SeriesForRule(c.rule, kThursday, cli, error)) << error;
        ASSERT_TRUE(SeriesForRuleFromDate(c.rule, kThursday, window, error)) << error;
        EXPECT_EQ(cli.rule, window.rule);
        int32_t next = 0;
        ASSERT_EQ(NextOccurrence(cli.series, kThursday - 1, next), OccurrenceAnswer::Found);
        EXPECT_EQ(next, kThursday);
        ASSERT_EQ(NextOccurrence(window.series, kThursday - 1, next), OccurrenceAnswer::Found);
        EXPECT_EQ(next, c.windowFirst);
    }
}

// What a calendar server's copy needs of the mapping: a to-do repeating from its DUE alone
// (as task lists write them), moved on to the occurrence it stands at here when finished
// here, and a to-do without a time given the one it has here.
TEST(CalendarMappingTest, ToDosRepeatFromTheirDueMoveOnAndTakeADueTime) {
    const std::string head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nBEGIN:VTODO\r\nUID:t\r\nSUMMARY:Plants\r\n";
    const std::string tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
    // Weekly on Mondays at 08:00 UTC from 2025-06-02, four times.
    const std::string weekly = head + "DUE:20250602T080000Z\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n" + tail;
    CalendarReading reading = ReadOk(weekly);
    ASSERT_EQ(reading.items.size(), 1u);
    EXPECT_FALSE(Fields(reading, 0).finished);
    EXPECT_EQ(Fields(reading, 0).due, 1750060800);  // 2025-06-16, the first after kNow

    IcalComponentPtr calendar = ParseOwnCalendarText(weekly);
    icalcomponent* todo = icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
    const CalendarZones zones = ZonesOf(calendar.get());
    EXPECT_FALSE(MoveSeriesOn(todo, 1748851200, zones));  // its first occurrence: nothing to do
    ASSERT_TRUE(MoveSeriesOn(todo, 1750060800, zones));   // two occurrences passed
    const std::string moved = ComponentText(todo);
    EXPECT_NE(moved.find("DUE:20250616T080000Z"), std::string::npos) << moved;
    EXPECT_NE(moved.find("COUNT=2"), std::string::npos) << moved;
    EXPECT_FALSE(MoveSeriesOn(todo, 1751270400, zones));  // 2025-06-30: past its last

    // Finished here, the series moves on in the server's copy (not in a file's).
    ReminderFields fields = Fields(reading, 0);
    fields.due = 1750665600;  // 2025-06-23
    IcalComponentPtr copy = ParseOwnCalendarText(weekly);
    todo = icalcomponent_get_first_component(copy.get(), ICAL_VTODO_COMPONENT);
    EXPECT_FALSE(ApplyReminderOnto(todo, fields, ZonesOf(copy.get()), kNow));
    ASSERT_TRUE(ApplyReminderOnto(todo, fields, ZonesOf(copy.get()), kNow, SeriesStart::MovesOn));
    EXPECT_EQ(icalproperty_get_due(icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)).day, 23);

    // A to-do without a time takes the one set here as DUE.
    const std::string undated = head + tail;
    copy = ParseOwnCalendarText(undated);
    todo = icalcomponent_get_first_component(copy.get(), ICAL_VTODO_COMPONENT);
    fields = Fields(ReadOk(undated), 0);
    fields.due = 1750100000;
    ASSERT_TRUE(ApplyReminderOnto(todo, fields, ZonesOf(copy.get()), kNow));
    ASSERT_NE(icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY), nullptr);
    EXPECT_EQ(icaltime_as_timet(icalproperty_get_due(icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY))),
              1750100000);
}

// What the server's copy of a series becomes when it moves on, and the alarms we write.
TEST(CalendarMappingTest, SeriesMoveOnByTheirRulesAndOurAlarmsFollow) {
    const std::string head =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\nX-WR-TIMEZONE:Europe/Berlin\r\n"
        "BEGIN:VTODO\r\nUID:t\r\nSUMMARY:Plants\r\n";
    const std::string tail = "END:VTODO\r\nEND:VCALENDAR\r\n";
    auto todoOf = [](IcalComponentPtr& calendar) {
        return icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
    };
    // An all-day series finished across the change to summer time stays all-day, by dates.
    IcalComponentPtr allDay = ParseOwnCalendarText(head + "DUE;VALUE=DATE:20250320\r\nRRULE:FREQ=DAILY\r\n" + tail);
    ASSERT_TRUE(MoveSeriesOn(todoOf(allDay), 1743458400, ZonesOf(allDay.get())));  // 2025-04-01, Berlin
    EXPECT_NE(ComponentText(todoOf(allDay)).find("DUE;VALUE=DATE:20250401"), std::string::npos)
        << ComponentText(todoOf(allDay));

    // COUNT counts the left-out occurrences too: two of four have passed at 06-16.
    IcalComponentPtr counted = ParseOwnCalendarText(
        head + "DUE:20250602T080000Z\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\nEXDATE:20250609T080000Z\r\n" + tail);
    ASSERT_TRUE(MoveSeriesOn(todoOf(counted), 1750060800, ZonesOf(counted.get())));
    EXPECT_NE(ComponentText(todoOf(counted)).find("COUNT=2"), std::string::npos) << ComponentText(todoOf(counted));

    // A nag interval set here on another client's series: an alarm at each occurrence, not at one time.
    const std::string series = head + "DUE:20250602T080000Z\r\nRRULE:FREQ=WEEKLY\r\n" + tail;
    IcalComponentPtr nagged = ParseOwnCalendarText(series);
    ReminderFields fields = Fields(ReadOk(series), 0);
    fields.interval = 600;
    ASSERT_TRUE(ApplyReminderOnto(todoOf(nagged), fields, ZonesOf(nagged.get()), kNow));
    icalcomponent* alarm = icalcomponent_get_first_component(todoOf(nagged), ICAL_VALARM_COMPONENT);
    ASSERT_NE(alarm, nullptr);
    const icaltriggertype trigger =
        icalproperty_get_trigger(icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
    EXPECT_TRUE(icaltime_is_null_time(trigger.time)) << ComponentText(alarm);
    EXPECT_EQ(Fields(ReadOk("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n" + ComponentText(todoOf(nagged)) +
                            "END:VCALENDAR\r\n"),
                     0)
                  .due,
              Fields(ReadOk(series), 0).due);

    // Renamed here: our own alarm says the new text.
    fields.text = "Water the plants";
    ASSERT_TRUE(ApplyReminderOnto(todoOf(nagged), fields, ZonesOf(nagged.get()), kNow));
    alarm = icalcomponent_get_first_component(todoOf(nagged), ICAL_VALARM_COMPONENT);
    EXPECT_STREQ(icalproperty_get_description(icalcomponent_get_first_property(alarm, ICAL_DESCRIPTION_PROPERTY)),
                 "Water the plants");
}

// Rules whose steps do not divide a day, or are longer than the skip ahead, far from their start.
TEST(RuleSeriesTest, OccurrencesFarFromTheStartKeepTheRulesAlignment) {
    const int32_t start = 1577836800;  // 2020-01-01 00:00 UTC
    RepeatSeries every5h;
    std::string error;
    ASSERT_TRUE(SeriesForRule("FREQ=HOURLY;INTERVAL=5", start, every5h, error)) << error;
    // Over five years, at times of day around the clock: the next is the series' own.
    for (int64_t day = 0; day < 2000; day += 37) {
        for (int64_t hour = 0; hour < 24; hour += 7) {
            const int64_t after = start + day * 86400 + hour * 3600 + 60;
            const SeriesOccurrences hours = FindOccurrences(every5h.series, after);
            ASSERT_TRUE(hours.next && hours.last);
            EXPECT_EQ((*hours.next - start) % (5 * 3600), 0) << "day " << day << " hour " << hour;
            EXPECT_EQ(*hours.next - *hours.last, 5 * 3600) << "day " << day << " hour " << hour;
        }
    }
    RepeatSeries biennial;
    ASSERT_TRUE(SeriesForRule("FREQ=YEARLY;INTERVAL=2", start, biennial, error)) << error;
    const SeriesOccurrences years = FindOccurrences(biennial.series, 1685577600);  // 2023-06-01
    ASSERT_TRUE(years.next && years.last);
    EXPECT_EQ(*years.last, 1640995200);  // 2022-01-01
    EXPECT_EQ(*years.next, 1704067200);  // 2024-01-01
}

TEST_F(CalendarStoreTest, AFailedImportLeavesTheStoreAsItWas) {
    auto db = OpenStore("notice.db");
    ASSERT_GT(db->Insert(Notice("kept", 1800000000, 300), WritePath::CliAdd), 0);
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
    ASSERT_TRUE(db->EnsureCalendarTables());
    ASSERT_TRUE(db->FindUid("0f3a9c1e-report@example.com", id));
    EXPECT_EQ(id, -1);
}

TEST_F(CalendarStoreTest, FileFunctionsReportEachKindOfFailure) {
    const std::string store = dir.file("notice.db");
    const std::string file = dir.file("out.ics");
    {
        auto db = OpenStore("notice.db");
        ASSERT_GT(db->Insert(Notice("one", 1800000000, 300), WritePath::CliAdd), 0);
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
