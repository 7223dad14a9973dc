// SPDX-License-Identifier: MIT
#include "calendar/calendar_transfer.h"

#include <map>
#include <optional>
#include <vector>

#include "calendar/calendar_file_io.h"
#include "calendar/calendar_merge.h"
#include "calendar/ical_export.h"
#include "calendar/ical_import.h"
#include "calendar/reminder_uid.h"
#include "data/notice_db.h"

namespace {

// Moves reminders between the store and iCalendar text. Export joins each row with its series, UID
// and last copy and hands the list to WriteCalendar. Import runs an Importer over a parsed
// calendar inside one transaction: it finds the row an item stands for, merges the two or inserts
// a new row, and counts the result in the CalendarOutcome. Start has to succeed before Import,
// because it opens the transaction and loads the identity used for matching; the caller then
// commits or rolls back.
CalendarOutcome Failed(CalendarStatus status, std::string message) {
    CalendarOutcome outcome;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

std::string Count(int count, const char* what) { return std::to_string(count) + " " + what; }

// An export reads the store a page at a time, each page at one moment, and lets go of
// it while the page is written out.
constexpr int kExportPage = 500;

class TextOutput : public CalendarOutput {
public:
    explicit TextOutput(std::string& text) : m_text(text) {}
    bool Write(std::string_view text, std::string&) override {
        m_text += text;
        return true;
    }
    bool Complete(std::string&) override { return true; }

private:
    std::string& m_text;
};

// The items of a file merged as they are read; a store that fails stops the reading.
class MergeItems : public CalendarItemSink {
public:
    explicit MergeItems(CalendarMerge& merge) : m_merge(merge) {}
    bool Known(const std::string& uid, const std::string& filePrint) override {
        bool known = false;
        m_failed = m_failed || !m_merge.Known(uid, filePrint, known);
        return known || m_failed;
    }
    bool Take(CalendarItem&& item) override { return !m_failed && m_merge.Merge(item); }
    bool failed() const { return m_failed; }

private:
    CalendarMerge& m_merge;
    bool m_failed = false;
};

// Items read and let go: a reading that only checks them.
class CheckItems : public CalendarItemSink {
public:
    bool Known(const std::string&, const std::string&) override { return false; }
    bool Take(CalendarItem&&) override { return true; }
};

void TakeTally(const CalendarReading& tally, CalendarOutcome& outcome) {
    for (const auto& [reason, count] : tally.skipped) outcome.skipped += count;
    outcome.skippedBecause = tally.skipped;
    outcome.warnings = tally.warnings;
}

// The entries of one page of rows, read at one moment.
bool ReadPage(NoticeDb& db, int64_t after, const std::map<int64_t, std::string>& uids, const std::string& identity,
              std::vector<ExportEntry>& entries) {
    entries.clear();
    std::vector<ListedNotice> page;
    if (!db.BeginRead()) return false;
    bool read = db.ListPage(true, after, kExportPage, page);
    for (size_t i = 0; read && i < page.size(); ++i) {
        const sNotice& n = page[i].notice;
        ExportEntry entry{n, std::move(page[i].repeat), {}, std::nullopt};
        if (auto u = uids.find(n.ID); u != uids.end()) {
            entry.uid = u->second;
            read = db.FindCopy(entry.uid, entry.agreedCopy);
        } else {
            entry.uid = identity.empty() ? LegacyReminderUid(n.ID, n.noticeAddTime) : ReminderUid(identity, n.ID);
        }
        entries.push_back(std::move(entry));
    }
    if (read && db.Commit()) return true;
    db.Rollback();
    return false;
}

// Whether the store could be given an identity: one that cannot be written exports
// without one (legacy UIDs, no X-TAVRO-AGREED), as it always has.
bool CanKeepIdentity(NoticeDb& db) {
    const bool can = db.Begin() && db.EnsureCalendarTables();
    db.Rollback();
    return can;
}

// Keeps the identity an export of a store without one was written with.
bool KeepIdentity(NoticeDb& db, const std::string& identity, std::string& error) {
    std::string kept;
    if (db.Begin() && db.EnsureCalendarTables(identity) && db.ReadStoreIdentity(kept)) {
        if (kept == identity && db.Commit()) return true;
        if (kept != identity) error = "the reminder store was given another identity while it was exported";
    }
    if (error.empty()) error = db.Error();
    db.Rollback();
    return false;
}

}  // namespace

std::string ImportSummary(const CalendarOutcome& o) {
    const int imported = o.added + o.updated + o.unchanged;
    std::string text = "imported " + Count(imported, imported == 1 ? "reminder" : "reminders") + " (" +
                       Count(o.added, "added") + ", " + Count(o.updated, "updated") + ", " +
                       Count(o.unchanged, "unchanged") + "): " + Count(o.popUp, "will pop up") + ", " +
                       Count(o.listedOnly, "listed only") + ", " + Count(o.finished, "finished");
    if (o.skipped > 0) {
        text += "; skipped " + std::to_string(o.skipped) + ":";
        bool first = true;
        // The reasons come from a map, so they are listed in sorted order.
        for (const auto& [reason, count] : o.skippedBecause) {
            text += (first ? " " : ", ") + std::to_string(count) + " " + reason;
            first = false;
        }
    }
    return text;
}

CalendarOutcome ExportCalendar(NoticeDb& db, int32_t now, CalendarOutput& out) {
    std::string identity;
    std::map<int64_t, std::string> uids;
    if (!db.ReadStoreIdentity(identity) || !db.ListUids(uids)) return Failed(CalendarStatus::StoreFailed, db.Error());
    // A store without an identity is given the one its export carries once the export is
    // complete, so a failed one changes nothing.
    const bool newIdentity = identity.empty() && CanKeepIdentity(db);
    if (newIdentity) identity = NoticeDb::NewIdentity();

    CalendarOutcome outcome;
    CalendarWriter writer(identity, now);
    // The items wait in a spool: the zones they use come before them all.
    TextSpool items;
    std::string error;
    if (!items.Open(error)) return Failed(CalendarStatus::WriteFailed, error);
    std::vector<ExportEntry> entries;
    for (int64_t after = 0;; after = entries.back().notice.ID) {
        if (!ReadPage(db, after, uids, identity, entries)) return Failed(CalendarStatus::StoreFailed, db.Error());
        if (entries.empty()) break;
        std::string text;
        const size_t warned = outcome.warnings.size();
        for (const ExportEntry& entry : entries) text += writer.Entry(entry, outcome.warnings);
        for (size_t i = warned; i < outcome.warnings.size(); ++i) out.Warn(outcome.warnings[i]);
        if (!items.Append(text, error)) return Failed(CalendarStatus::WriteFailed, error);
        outcome.exported += static_cast<int>(entries.size());
    }
    if (!out.Write(CalendarWriter::Head() + writer.Zones(), error) || !items.Replay(out, error) ||
        !out.Write(CalendarWriter::Tail(), error) || !out.Complete(error)) {
        return Failed(CalendarStatus::WriteFailed, error);
    }
    if (newIdentity && !KeepIdentity(db, identity, error)) return Failed(CalendarStatus::StoreFailed, error);
    return outcome;
}

CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text) {
    text.clear();
    TextOutput out(text);
    return ExportCalendar(db, now, out);
}

CalendarOutcome RefusedCalendar(const std::string& source, int line, const std::string& reason) {
    return Failed(CalendarStatus::BadInput, source + ":" + std::to_string(line) + ": " + reason);
}

CalendarOutcome CheckCalendar(std::string text, const std::string& source, CheckedCalendar& calendar) {
    calendar.source = source;
    calendar.text = std::move(text);
    CalendarError error;
    if (ScanCalendar(calendar.text, calendar.outline, error)) return {};
    calendar.text.clear();
    return RefusedCalendar(source, error.line, error.reason);
}

CalendarOutcome CheckCalendarItems(const CheckedCalendar& calendar, int32_t now) {
    CheckItems items;
    CalendarReading tally;
    CalendarError error;
    if (ReadCalendarItems(calendar.text, calendar.outline, now, items, tally, error) == CalendarRead::Done) return {};
    return RefusedCalendar(calendar.source, error.line, error.reason);
}

CalendarOutcome ImportCheckedCalendar(NoticeDb& db, const CheckedCalendar& calendar, int32_t now) {
    CalendarOutcome outcome;
    CalendarMerge merge(db, outcome);
    MergeItems items(merge);
    CalendarReading tally;
    CalendarError error;
    CalendarRead read = CalendarRead::Stopped;
    if (db.Begin() && merge.Start())
        read = ReadCalendarItems(calendar.text, calendar.outline, now, items, tally, error);
    if (read == CalendarRead::Done && !items.failed() && db.Commit()) {
        TakeTally(tally, outcome);
        return outcome;
    }
    const std::string why = db.Error();
    db.Rollback();
    if (read == CalendarRead::Refused) return RefusedCalendar(calendar.source, error.line, error.reason);
    return Failed(CalendarStatus::StoreFailed, why);
}

CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source) {
    CheckedCalendar calendar;
    const CalendarOutcome checked = CheckCalendar(text, source, calendar);
    return checked.ok() ? ImportCheckedCalendar(db, calendar, now) : checked;
}

CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath) {
    std::string error;
    FileReplacement file;
    if (!file.Open(filePath, error)) return Failed(CalendarStatus::WriteFailed, error);
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    CalendarOutcome outcome = ExportCalendar(*db, NowSeconds32(), file);
    if (outcome.ok() && !file.Install(error)) return Failed(CalendarStatus::WriteFailed, error);
    return outcome;
}

CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(filePath, text, error, kCalendarSizeLimit)) return Failed(CalendarStatus::BadInput, error);
    const int32_t now = NowSeconds32();
    CheckedCalendar calendar;
    if (CalendarOutcome checked = CheckCalendar(std::move(text), filePath, calendar); !checked.ok()) return checked;
    if (!NoticeDb::Exists(storePath)) {
        if (CalendarOutcome checked = CheckCalendarItems(calendar, now); !checked.ok()) return checked;
    }
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    return ImportCheckedCalendar(*db, calendar, now);
}
