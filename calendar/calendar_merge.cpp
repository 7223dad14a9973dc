// SPDX-License-Identifier: MIT
#include "calendar/calendar_merge.h"

#include <optional>

#include "calendar/reminder_merge.h"
#include "calendar/reminder_uid.h"
#include "data/notice_db.h"

namespace {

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

}  // namespace

bool CalendarMerge::Start() { return m_db.EnsureCalendarTables() && m_db.ReadStoreIdentity(m_identity); }

bool CalendarMerge::LocalFields(const sNotice& row, ReminderFields& fields) {
    std::optional<RepeatSeries> repeat;
    if (!m_db.FindSeries(row.ID, repeat)) return false;
    fields = FieldsOfRow(row, repeat);
    return true;
}

bool CalendarMerge::Known(const std::string& uid, const std::string& filePrint, bool& known) {
    known = false;
    if (filePrint.empty()) return true;
    int64_t id = -1;
    if (!m_db.FindUid(uid, id)) return false;
    if (id < 0) return true;
    std::optional<sNotice> row;
    std::string kept;
    if (!m_db.Find(id, row) || !m_db.FindCopyPrint(uid, kept)) return false;
    if (!row || kept != filePrint) return true;
    // Nothing changed over there since the copy was kept: the merge leaves the reminder
    // as it is here.
    ReminderFields local;
    if (!LocalFields(*row, local)) return false;
    CountFate(local, m_outcome);
    ++m_outcome.unchanged;
    known = true;
    return true;
}

bool CalendarMerge::Merge(const CalendarItem& item) {
    std::optional<sNotice> row;
    bool own = false;
    if (!FindExisting(item, row, own)) return false;
    const ReminderFields& incoming = item.reading.fields;
    if (!row) return Add(item);

    ReminderFields local;
    if (!LocalFields(*row, local)) return false;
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
        if (ReadAgreedCopy(*copy, base, sequence, lastModified, &m_copies)) {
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
    if (keepCopy && !own && !m_db.RememberCopy(item.uid, item.copy, item.filePrint)) return false;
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

bool CalendarMerge::Add(const CalendarItem& item) {
    const ReminderFields& f = item.reading.fields;
    sNotice n;
    n.isOver = f.finished ? 1 : 0;
    n.noticeTime = f.due;
    n.noticeInterval = f.interval;
    n.noticeContent = f.text;
    if (item.reading.created) n.noticeAddTime = *item.reading.created;
    const int64_t id = m_db.Insert(n, WritePath::Import);
    if (id < 0 || !m_db.RememberUid(item.uid, id) || !m_db.RememberCopy(item.uid, item.copy, item.filePrint) ||
        !StoreSeries(id, f.repeat)) {
        return false;
    }
    CountFate(f, m_outcome);
    ++m_outcome.added;
    return true;
}

bool CalendarMerge::StoreSeries(int64_t id, const RepeatSeries& repeat) {
    return repeat.series.empty() ? m_db.ForgetSeries(id, WritePath::Import)
                                 : m_db.SetSeries(id, repeat, WritePath::Import);
}

// The reminder an item stands for: one its UID was imported as, or the reminder one
// of our own exports was made from (`own`).
bool CalendarMerge::FindExisting(const CalendarItem& item, std::optional<sNotice>& row, bool& own) {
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
