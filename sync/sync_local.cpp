// SPDX-License-Identifier: MIT
// Writing what came from the server into the store, merged with what the user changed.
#include "data/notice_db.h"
#include "sync/dav_url.h"
#include "sync/sync_session.h"

bool SyncSession::LoadItems() {
    std::vector<SyncItem> items;
    if (!m_store.Items(items)) return StoreFailed();
    m_byHref.clear();
    for (SyncItem& item : items) {
        if (!item.href.empty()) m_byHref[HrefKey(QUrl(QString::fromStdString(item.href)))] = std::move(item);
    }
    return true;
}

bool SyncSession::LocalFields(const SyncItem& item, std::optional<sNotice>& row, TodoFields& fields) {
    row.reset();
    if (item.deleted) return true;
    if (!m_db.Find(item.id, row)) return StoreFailed();
    if (row) fields = {row->noticeContent, item.userDue, row->noticeInterval, row->isOver != 0};
    return true;
}

std::optional<TodoFields> SyncSession::AgreedFields(const SyncItem& item) {
    if (item.agreed.empty()) return std::nullopt;
    TodoObject agreed;
    std::string error;
    if (m_mapping.Read(item.agreed, agreed, error) != TodoRead::Ok) return std::nullopt;
    return agreed.fields;
}

std::string SyncSession::Describe(const SyncItem& item, const std::optional<sNotice>& row) const {
    return row ? "reminder " + std::to_string(row->ID) + " \"" + row->noticeContent + "\"" : "task " + item.uid;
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
    TodoObject todo;
    std::string error;
    const TodoRead read = m_mapping.Read(object.ics, todo, error);
    if (read == TodoRead::NotTodo) return true;
    const QUrl url(object.href);
    if (read == TodoRead::Bad) {
        m_report.skipped.push_back(url.path().toStdString() + ": " + error);
        return true;
    }
    if (!IsInsideCollection(m_calendar, url) || IsSameCollection(m_calendar, url)) {
        m_report.skipped.push_back(url.toString().toStdString() + ": outside the calendar");
        return true;
    }
    std::optional<SyncItem> item;
    if (!m_store.FindByUid(todo.uid, item)) return false;
    if (item && !item->href.empty() && HrefKey(QUrl(QString::fromStdString(item->href))) != HrefKey(url)) {
        // One UID under two names: the one we know stays ours.
        m_report.skipped.push_back(url.path().toStdString() + ": a second object with UID " + todo.uid);
        return true;
    }
    if (item && item->href == object.href.toStdString() && item->etag == object.etag.toStdString() &&
        !object.etag.isEmpty()) {
        return true;  // our own upload, or nothing new
    }
    if (item && item->deleted) {
        // Deleted here but changed there: an edit beats a delete, so it comes back.
        if (!m_store.Remove(item->id)) return false;
        item.reset();
    }
    std::optional<sNotice> row;
    TodoFields local;
    if (item && !LocalFields(*item, row, local)) return false;
    if (!item || !row) {
        SyncItem fresh;
        fresh.uid = todo.uid;
        if (item) m_store.Remove(item->id);
        return TakeRemote(fresh, std::nullopt, todo.fields, object, false);
    }
    if (!item->dirty()) return TakeRemote(*item, row, todo.fields, object, false);
    const TodoMerge merge = MergeTodo(AgreedFields(*item), local, todo.fields);
    ++m_report.merged;
    for (TodoField field : {kSummary, kDue, kInterval, kCompleted}) {
        if (merge.conflicts & field) {
            m_report.conflicts.push_back(Describe(*item, row) + ": the server's " + TodoFieldName(field) +
                                         " replaced the one changed here");
        }
    }
    return TakeRemote(*item, row, merge.merged, object, merge.merged != todo.fields);
}

bool SyncSession::TakeRemote(SyncItem item, const std::optional<sNotice>& row, const TodoFields& fields,
                             const RemoteObject& object, bool stillDirty) {
    if (row) {
        sNotice n = *row;
        n.noticeContent = fields.summary;
        n.noticeInterval = fields.interval;
        n.isOver = fields.completed ? 1 : 0;
        // A due time the server did not change keeps the pop-up's rescheduling.
        if (fields.due != item.userDue) n.noticeTime = fields.due;
        bool changed = false;
        if (!m_db.Update(n, changed)) return false;
    } else {
        sNotice n;
        n.noticeAddTime = m_options.now;
        n.noticeContent = fields.summary;
        n.noticeInterval = fields.interval;
        n.isOver = fields.completed ? 1 : 0;
        n.noticeTime = fields.due;
        item.id = m_db.Insert(n);
        if (item.id < 0) return false;
    }
    item.href = object.href.toStdString();
    item.etag = object.etag.toStdString();
    item.agreed = object.ics;
    item.userDue = fields.due;
    item.deleted = false;
    ++m_report.downloaded;
    return m_store.Save(item, stillDirty ? item.synced : -1);
}

bool SyncSession::DeleteHere(const SyncItem& item) {
    if (!item.deleted) {
        bool changed = false;
        if (!m_db.Delete(item.id, changed)) return false;
        if (changed) ++m_report.deletedHere;
    }
    return m_store.Remove(item.id);
}
