// SPDX-License-Identifier: MIT
// One fuzz input: the line scan and the whole import into a store holding one reminder.
// Nothing may crash or hang; a refused file leaves the store as it was; whatever was
// imported exports to a file that reads back, and splices into the file it came from.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "calendar/calendar_transfer.h"
#include "calendar/ical_import.h"
#include "calendar/ical_splice.h"
#include "data/notice_db.h"

namespace {

constexpr int32_t kNow = 1750000000;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "calendar fuzz: %s\n", what);
    std::abort();
}

std::vector<sNotice> Rows(NoticeDb& db) {
    std::vector<sNotice> rows;
    if (!db.List(true, rows)) Broken("the store cannot be listed");
    return rows;
}

bool Same(const std::vector<sNotice>& a, const std::vector<sNotice>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].ID != b[i].ID || a[i].isOver != b[i].isOver || a[i].noticeTime != b[i].noticeTime ||
            a[i].noticeInterval != b[i].noticeInterval || a[i].noticeContent != b[i].noticeContent) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool missing = false;
    std::string error;
    auto db = NoticeDb::OpenExisting(":memory:", missing, error);
    if (!db) Broken("no store in memory");
    sNotice kept;
    kept.noticeContent = "kept";
    kept.noticeTime = kNow;
    kept.noticeInterval = 300;
    if (db->Insert(kept, WritePath::CliAdd) < 0) Broken("cannot insert");
    const std::vector<sNotice> before = Rows(*db);

    const CalendarOutcome outcome = ImportCalendarText(*db, text, kNow, "fuzz.ics");
    if (!outcome.ok()) {
        if (!Same(before, Rows(*db))) Broken("a refused file changed the store");
        return 0;
    }
    std::string exported;
    if (!ExportCalendarText(*db, kNow, exported).ok()) Broken("the store cannot be exported");
    CalendarReading reading;
    CalendarError refusal;
    if (!ReadCalendar(exported, kNow, reading, refusal)) {
        std::fprintf(stderr, "%d: %s\n", refusal.line, refusal.reason.c_str());
        Broken("our own export does not read back");
    }
    if (SpliceUnchangedLines(text, exported).empty()) Broken("the export spliced into the file is empty");
    return 0;
}
