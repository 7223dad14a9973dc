// SPDX-License-Identifier: MIT
#include "calendar/calendar_transfer.h"

#include <optional>
#include <vector>

#include "calendar/calendar_file_io.h"
#include "calendar/ical_export.h"
#include "calendar/ical_import.h"
#include "calendar/ical_lines.h"
#include "calendar/reminder_merge.h"
#include "calendar/reminder_uid.h"
#include "data/notice_db.h"

namespace {

CalendarOutcome Failed(CalendarStatus status, std::string message) {
    CalendarOutcome outcome;
    outcome.status = status;
    outcome.message = std::move(message);
    return outcome;
}

std::string Count(int count, const char* what) { return std::to_string(count) + " " + what; }

ReminderFields FieldsOfRow(const sNotice& n, const std::optional<RepeatSeries>& repeat) {
    ReminderFields f;
    f.text = n.noticeContent;
    f.due = n.noticeTime;
    f.interval = n.noticeInterval > 0 ? n.noticeInterval : kNoReminderInterval;
    f.finished = n.isOver != 0;
    if (repeat) f.repeat = *repeat;
    return f;
}

void CountFate(const ReminderFields& f, CalendarOutcome& outcome) {
    if (f.finished) {
        ++outcome.finished;
    } else if (f.interval >= 1) {
        ++outcome.popUp;
    } else {
        ++outcome.listedOnly;
    }
}

class Importer {
public:
    Importer(NoticeDb& db, CalendarOutcome& outcome) : m_db(db), m_outcome(outcome) {}

    bool Start() { return m_db.Begin() && m_db.EnsureCalendarTables() && m_db.ReadStoreIdentity(m_identity); }

    bool Import(const CalendarItem& item) {
        std::optional<sNotice> row;
        bool own = false;
        if (!FindExisting(item, row, own)) return false;
        const ReminderFields& incoming = item.reading.fields;
        if (!row) return Add(item);

        std::optional<RepeatSeries> repeat;
        if (!m_db.FindSeries(row->ID, repeat)) return false;
        const ReminderFields local = FieldsOfRow(*row, repeat);
        ChangedFields changed;
        bool newer = false;
        bool keepCopy = true;
        if (!item.agreedStore.empty() && item.agreedStore == m_identity) {
            // One of our own exports: what it said then is the agreed copy.
            changed = ChangedSince(item.agreedPrints, item.prints);
            keepCopy = false;
        } else if (std::optional<std::string> copy; !m_db.FindCopy(item.uid, copy)) {
            return false;
        } else if (copy) {
            ComponentPrints base;
            int sequence = 0;
            int64_t lastModified = 0;
            if (ReadAgreedCopy(*copy, base, sequence, lastModified)) {
                changed = ChangedSince(base, item.prints);
                newer = item.sequence != sequence ? item.sequence > sequence : item.lastModified > lastModified;
            } else {
                changed = ChangedFields::All();
            }
        } else if (!own) {
            // Imported by an earlier version, which kept no copy: the file's word, as then.
            changed = ChangedFields::All();
        }
        const ReminderFields merged = MergeReminder(local, incoming, changed, newer);
        CountFate(merged, m_outcome);
        if (keepCopy && !own && !m_db.RememberCopy(item.uid, item.copy)) return false;
        if (merged == local) {
            ++m_outcome.unchanged;
            return true;
        }
        sNotice n = *row;
        n.noticeContent = merged.text;
        n.noticeTime = merged.due;
        if (merged.interval != local.interval) n.noticeInterval = merged.interval;
        n.isOver = merged.finished ? 1 : 0;
        bool changedRow = false;
        if (!m_db.Update(n, changedRow, WritePath::Import) || !StoreSeries(n.ID, merged.repeat)) return false;
        ++m_outcome.updated;
        return true;
    }

private:
    bool Add(const CalendarItem& item) {
        const ReminderFields& f = item.reading.fields;
        sNotice n;
        n.isOver = f.finished ? 1 : 0;
        n.noticeTime = f.due;
        n.noticeInterval = f.interval;
        n.noticeContent = f.text;
        if (item.reading.created) n.noticeAddTime = *item.reading.created;
        const int64_t id = m_db.Insert(n, WritePath::Import);
        if (id < 0 || !m_db.RememberUid(item.uid, id) || !m_db.RememberCopy(item.uid, item.copy) ||
            !StoreSeries(id, f.repeat)) {
            return false;
        }
        CountFate(f, m_outcome);
        ++m_outcome.added;
        return true;
    }

    bool StoreSeries(int64_t id, const RepeatSeries& repeat) {
        return repeat.series.empty() ? m_db.ForgetSeries(id, WritePath::Import)
                                     : m_db.SetSeries(id, repeat, WritePath::Import);
    }

    // The reminder an item stands for: one its UID was imported as, or the reminder one
    // of our own exports was made from (`own`).
    bool FindExisting(const CalendarItem& item, std::optional<sNotice>& row, bool& own) {
        row.reset();
        own = false;
        int64_t id = -1;
        if (!m_db.FindUid(item.uid, id)) return false;
        if (id >= 0) return m_db.Find(id, row);
        std::string identity;
        if (ParseReminderUid(item.uid, identity, id)) {
            if (identity != m_identity) return true;
            own = true;
            return m_db.Find(id, row);
        }
        int32_t addTime = 0;
        if (!ParseLegacyReminderUid(item.uid, id, addTime)) return true;
        if (!m_db.Find(id, row)) return false;
        // Without an identity only the same creation time and text make it ours.
        if (row && (row->noticeAddTime != addTime || row->noticeContent != item.reading.fields.text)) row.reset();
        own = row.has_value();
        return true;
    }

    NoticeDb& m_db;
    CalendarOutcome& m_outcome;
    std::string m_identity;
};

// The store's identity, made on first need; empty when the store cannot be written.
std::string IdentityForExport(NoticeDb& db) {
    std::string identity;
    if (db.ReadStoreIdentity(identity) && !identity.empty()) return identity;
    if (db.Begin() && db.EnsureCalendarTables() && db.Commit() && db.ReadStoreIdentity(identity)) return identity;
    db.Rollback();
    return {};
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
        for (const auto& [reason, count] : o.skippedBecause) {
            text += (first ? " " : ", ") + std::to_string(count) + " " + reason;
            first = false;
        }
    }
    return text;
}

CalendarOutcome ExportCalendarText(NoticeDb& db, int32_t now, std::string& text) {
    const std::string identity = IdentityForExport(db);
    std::vector<sNotice> rows;
    std::map<int64_t, RepeatSeries> series;
    std::map<int64_t, std::string> uids;
    if (!db.List(true, rows) || !db.ListSeries(series) || !db.ListUids(uids)) {
        return Failed(CalendarStatus::StoreFailed, db.Error());
    }
    std::vector<ExportEntry> entries;
    entries.reserve(rows.size());
    for (const sNotice& n : rows) {
        ExportEntry entry{n, std::nullopt, {}, std::nullopt};
        if (auto s = series.find(n.ID); s != series.end()) entry.repeat = s->second;
        if (auto u = uids.find(n.ID); u != uids.end()) {
            entry.uid = u->second;
            if (!db.FindCopy(entry.uid, entry.agreedCopy)) return Failed(CalendarStatus::StoreFailed, db.Error());
        } else {
            entry.uid = identity.empty() ? LegacyReminderUid(n.ID, n.noticeAddTime) : ReminderUid(identity, n.ID);
        }
        entries.push_back(std::move(entry));
    }
    CalendarOutcome outcome;
    text = WriteCalendar(entries, identity, now, outcome.warnings);
    outcome.exported = static_cast<int>(rows.size());
    return outcome;
}

CalendarOutcome RefusedCalendar(const std::string& source, int line, const std::string& reason) {
    return Failed(CalendarStatus::BadInput, source + ":" + std::to_string(line) + ": " + reason);
}

CalendarOutcome ImportCalendarReading(NoticeDb& db, const CalendarReading& reading) {
    CalendarOutcome outcome;
    for (const auto& [reason, count] : reading.skipped) outcome.skipped += count;
    outcome.skippedBecause = reading.skipped;
    outcome.warnings = reading.warnings;
    Importer importer(db, outcome);
    bool ok = importer.Start();
    for (size_t i = 0; ok && i < reading.items.size(); ++i) ok = importer.Import(reading.items[i]);
    if (ok && db.Commit()) return outcome;
    const std::string why = db.Error();
    db.Rollback();
    return Failed(CalendarStatus::StoreFailed, why);
}

CalendarOutcome ImportCalendarText(NoticeDb& db, const std::string& text, int32_t now, const std::string& source) {
    CalendarReading reading;
    CalendarError error;
    if (!ReadCalendar(text, now, reading, error)) return RefusedCalendar(source, error.line, error.reason);
    return ImportCalendarReading(db, reading);
}

CalendarOutcome ExportRemindersToFile(const std::string& storePath, const std::string& filePath) {
    std::string error;
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    std::string text;
    CalendarOutcome outcome = ExportCalendarText(*db, NowSeconds32(), text);
    if (outcome.ok() && !WriteWholeFile(filePath, text, error)) return Failed(CalendarStatus::WriteFailed, error);
    return outcome;
}

CalendarOutcome ImportRemindersFromFile(const std::string& storePath, const std::string& filePath) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(filePath, text, error, kCalendarSizeLimit)) return Failed(CalendarStatus::BadInput, error);
    const int32_t now = NowSeconds32();
    CalendarReading reading;
    CalendarError refusal;
    if (!ReadCalendar(text, now, reading, refusal)) return RefusedCalendar(filePath, refusal.line, refusal.reason);
    auto db = NoticeDb::Open(storePath, error);
    if (!db) return Failed(CalendarStatus::StoreFailed, error);
    return ImportCalendarReading(*db, reading);
}
