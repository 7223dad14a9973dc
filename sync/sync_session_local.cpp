// SPDX-License-Identifier: MIT
// Writing what came from the server into the store, merged with what the user changed.
#include "calendar/ical_import.h"
#include "data/notice_db.h"
#include "sync/dav_url.h"
#include "sync/remote_todo.h"
#include "sync/sync_merge.h"
#include "sync/sync_session.h"
#include "sync/sync_text.h"

bool SyncSession::LoadItems() {
    std::vector<SyncItem> items;
    if (!m_store.Items(items)) return StoreFailed();
    m_byHref.clear();
    for (SyncItem& item : items) {
        if (!item.href.empty()) m_byHref[HrefPathKey(QUrl(QString::fromStdString(item.href)))] = std::move(item);
    }
    return true;
}

bool SyncSession::LocalFields(const SyncItem& item, std::optional<sNotice>& row, ReminderFields& fields) {
    row.reset();
    if (item.deleted) return true;
    std::optional<RepeatSeries> series;
    if (!m_db.Find(item.id, row) || !m_db.FindSeries(item.id, series)) return StoreFailed();
    if (!row) return true;
    fields = {};
    fields.text = row->noticeContent;
    fields.due = item.userDue;
    fields.interval = row->noticeInterval >= 1 ? row->noticeInterval : kNoReminderInterval;
    fields.finished = row->isOver != 0;
    if (series) fields.repeat = *series;
    return true;
}

std::string SyncSession::ConflictLine(const SyncItem& item, const std::optional<sNotice>& row, ReminderField field) {
    const QString which = SyncText(FieldName(field));
    if (!row) {
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "任务 %1：服务器上的%2取代了这里的"))
            .arg(QString::fromStdString(item.uid), which)
            .toStdString();
    }
    return SyncText(QT_TRANSLATE_NOOP("SyncText", "提醒 %1“%2”：服务器上的%3取代了这里的"))
        .arg(QString::number(row->ID), QString::fromStdString(row->noticeContent), which)
        .toStdString();
}

bool SyncSession::ApplyObjectAlone(const RemoteObject& object) {
    if (!m_db.Begin()) return StoreFailed();
    if (!ApplyObject(object)) {
        m_db.Rollback();
        return m_report.failure != SyncFailure::None ? false : StoreFailed();
    }
    return m_db.Commit() || StoreFailed();
}

bool SyncSession::ApplyObject(const RemoteObject& object) {
    RemoteTodo remote;
    std::string error;
    const RemoteRead read = ReadRemoteTodo(object.ics, m_options.now, remote, error);
    if (read == RemoteRead::NotTodo) return true;
    const QUrl url(object.href);
    if (read == RemoteRead::Bad) {
        m_report.skipped.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：%2"))
                                       .arg(url.path(), QString::fromStdString(error))
                                       .toStdString());
        return true;
    }
    if (!IsInsideCollection(m_calendar, url) || IsSameCollection(m_calendar, url)) {
        m_report.skipped.push_back(
            SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：不在日历之内")).arg(url.toString()).toStdString());
        return true;
    }
    std::optional<SyncItem> item;
    if (!m_store.FindByUid(remote.uid, item)) return false;
    if (item && !item->href.empty() && HrefPathKey(QUrl(QString::fromStdString(item->href))) != HrefPathKey(url)) {
        // One UID under two names: the one we know stays ours.
        m_report.skipped.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：UID 为 %2 的第二个对象"))
                                       .arg(url.path(), QString::fromStdString(remote.uid))
                                       .toStdString());
        return true;
    }
    // Our own upload, or nothing new (the href as we sent it or as the server spells it).
    if (item && !item->href.empty() && item->etag == object.etag.toStdString() && !object.etag.isEmpty()) return true;
    std::optional<sNotice> row;
    ReminderFields local;
    if (item && !item->deleted && !LocalFields(*item, row, local)) return false;
    if (item && !row) {
        // Deleted here but changed there: an edit beats a delete, so it comes back.
        if (!m_store.Remove(item->id)) return false;
        item.reset();
    }
    const bool skipped = remote.reading.fate == ItemFate::Skipped;
    if (skipped && remote.reading.skipReason != "cancelled") {
        // The reason in the calendar mapping's own words.
        m_report.skipped.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：跳过的任务（%2）"))
                                       .arg(url.path(), QString::fromStdString(remote.reading.skipReason))
                                       .toStdString());
    }
    if (!item) {
        if (skipped) return true;
        SyncItem fresh;
        fresh.uid = remote.uid;
        return TakeRemote(fresh, std::nullopt, {remote.reading.fields, AgreedOf(remote.reading.fields), {}}, object);
    }
    if (skipped) {
        // No reminder can be made of the server's copy any more: ours stays as it is, and a
        // task cancelled there has nothing left to remind of.
        SyncMerge kept{local, item->agreed.empty() ? AgreedOf(local) : item->agreedFields, {}};
        if (remote.reading.skipReason == "cancelled") kept.merged.finished = kept.agreed.finished = true;
        return TakeRemote(*item, row, kept, object);
    }
    SyncSides sides;
    sides.local = local;
    sides.changedHere = item->dirty();
    sides.remote = remote.reading.fields;
    ComponentPrints agreedPrints;
    int sequence = 0;
    int64_t lastModified = 0;
    if (!item->agreed.empty() && ReadAgreedCopy(item->agreed, agreedPrints, sequence, lastModified)) {
        sides.agreed = item->agreedFields;
        sides.remoteChanged = ChangedSince(agreedPrints, remote.prints);
    }
    const SyncMerge merge = MergeWithServer(sides);
    if (item->dirty()) ++m_report.merged;
    for (const ReminderField field : merge.conflicts) {
        if (!m_store.AddConflict(ConflictLine(*item, row, field))) {
            return false;
        }
    }
    return TakeRemote(*item, row, merge, object);
}

bool SyncSession::TakeRemote(SyncItem item, const std::optional<sNotice>& row, const SyncMerge& merge,
                             const RemoteObject& object) {
    const ReminderFields& f = merge.merged;
    sNotice n = row.value_or(sNotice{});
    n.noticeContent = f.text;
    n.noticeInterval = f.interval;
    n.isOver = f.finished ? 1 : 0;
    if (row) {
        // A due time the merge did not change keeps the pop-up's rescheduling.
        if (f.due != item.userDue) n.noticeTime = f.due;
        bool changed = false;
        if (!m_db.Update(n, changed, WritePath::Sync)) return false;
    } else {
        n.noticeAddTime = m_options.now;
        n.noticeTime = f.due;
        item.id = m_db.Insert(n, WritePath::Sync);
        // Known by its UID to a calendar file's import and export too.
        if (item.id < 0 || !m_db.RememberUid(item.uid, item.id)) return false;
    }
    if (!(f.repeat.series.empty() ? m_db.ForgetSeries(item.id, WritePath::Sync)
                                  : m_db.SetSeries(item.id, f.repeat, WritePath::Sync))) {
        return false;
    }
    item.href = object.href.toStdString();
    item.etag = object.etag.toStdString();
    item.agreed = object.ics;
    item.agreedFields = merge.agreed;
    item.userDue = f.due;
    item.deleted = false;
    ++m_report.downloaded;
    // What the merge kept of ours is still to be sent; the rest is agreed, our own write included.
    const bool stillToSend = AgreedOf(f) != merge.agreed;
    return m_store.Save(item, stillToSend ? item.synced : -1);
}

bool SyncSession::DeleteHere(const SyncItem& item) {
    if (!item.deleted) {
        bool changed = false;
        if (!m_db.Delete(item.id, changed, WritePath::Sync) || !m_db.ForgetSeries(item.id, WritePath::Sync)) return false;
        if (changed) ++m_report.deletedHere;
    }
    return m_store.Remove(item.id);
}
