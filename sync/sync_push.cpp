// SPDX-License-Identifier: MIT
// Pushing what the user changed: creations with If-None-Match: *, changes and deletes
// with If-Match; a 412 fetches the server's copy, merges and tries again.
#include "data/notice_db.h"
#include "sync/dav_bodies.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/sync_session.h"

namespace {
// A 412 loop ends: another writer that wins every time gets its way until the next sync.
constexpr int kConflictTries = 3;
}  // namespace

bool SyncSession::Push() {
    std::vector<SyncItem> items;
    if (!m_store.Items(items)) return StoreFailed();
    int pending = 0;
    for (const SyncItem& item : items) pending += item.dirty() ? 1 : 0;
    if (pending > 0) Progress("uploading " + std::to_string(pending) + " changes");
    for (const SyncItem& item : items) {
        if (item.dirty() && !PushItem(item)) return false;
    }
    return true;
}

bool SyncSession::PushItem(SyncItem item) {
    if (item.deleted) return PushDelete(item);
    std::optional<sNotice> row;
    TodoFields local;
    if (!LocalFields(item, row, local)) return false;
    if (!row) return true;  // deleted meanwhile: its tombstone comes next time
    if (item.href.empty()) return PushCreate(item, local);
    const std::optional<TodoFields> agreed = AgreedFields(item);
    if (!agreed) return PushCreate(item, local);
    return PushChange(item, local, *agreed);
}

QByteArray SyncSession::EtagAfterPut(const DavReply& reply, const QUrl& url) {
    if (!reply.etag.isEmpty()) return reply.etag;
    // Some servers leave it out: ask, so that the next change can be conditional.
    const DavReply asked = m_client.Send({"PROPFIND", url, EtagPropfind(), kXmlType, 0, {}, false});
    DavMultistatus answer;
    QString error;
    if (asked.status == 207 && ParseMultistatus(asked.body, answer, error)) {
        for (const DavResource& r : answer.responses) {
            if (!r.etag.isEmpty()) return r.etag.toUtf8();
        }
    }
    return {};
}

bool SyncSession::PushCreate(SyncItem& item, const TodoFields& local) {
    const std::string ics = m_mapping.Create(item.uid, local, m_options.now);
    const QUrl url = ItemUrl(item.uid);
    const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1, {}, true});
    if (reply.status == 412) {
        // Another machine made it first: link to its copy.
        std::optional<RemoteObject> remote;
        if (!FetchObject(url.toString(), remote)) return false;
        if (!remote)
            return Fail(SyncFailure::Refused,
                        "the server refused " + url.toString().toStdString() + " but has no such object");
        item.href.clear();
        item.agreed.clear();
        if (!m_db.Begin() || !m_store.Save(item, item.synced)) return StoreFailed();
        if (!m_db.Commit()) return StoreFailed();
        return ApplyObjectAlone(*remote) && PutAfterConflict(item);
    }
    if (!reply.ok()) return FailReply(reply, QStringLiteral("uploading ") + url.toString());
    item.href = url.toString().toStdString();
    item.etag = EtagAfterPut(reply, url).toStdString();
    item.agreed = ics;
    item.userDue = local.due;
    if (!m_db.Begin() || !m_store.Save(item, item.changes) || !m_db.Commit()) return StoreFailed();
    ++m_report.uploaded;
    return true;
}

bool SyncSession::PushChange(SyncItem& item, const TodoFields& local, const TodoFields& agreed) {
    const unsigned changed = ChangedFields(agreed, local);
    std::string ics = item.agreed;
    if (changed != 0) {
        std::string error;
        if (!m_mapping.Apply(item.agreed, local, changed, m_options.now, ics, error)) {
            return Fail(SyncFailure::Store, "the last agreed copy of " + item.uid + " cannot be read: " + error);
        }
        const QUrl url(QString::fromStdString(item.href));
        const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1,
                                              QByteArray::fromStdString(item.etag), false});
        if (reply.status == 412) return PutAfterConflict(item);
        if (reply.status == 404) {
            // Deleted on the server meanwhile: an edit beats a delete, so it comes back.
            item.href.clear();
            item.etag.clear();
            item.agreed.clear();
            return PushCreate(item, local);
        }
        if (!reply.ok()) return FailReply(reply, QStringLiteral("uploading ") + url.toString());
        item.etag = EtagAfterPut(reply, url).toStdString();
        ++m_report.uploaded;
    }
    item.agreed = ics;
    item.userDue = local.due;
    if (!m_db.Begin() || !m_store.Save(item, item.changes) || !m_db.Commit()) return StoreFailed();
    return true;
}

bool SyncSession::PutAfterConflict(SyncItem& item) {
    for (int attempt = 0; attempt < kConflictTries; ++attempt) {
        std::optional<RemoteObject> remote;
        if (!FetchObject(
                QString::fromStdString(item.href.empty() ? ItemUrl(item.uid).toString().toStdString() : item.href),
                remote)) {
            return false;
        }
        if (!remote) {
            item.href.clear();
            std::optional<sNotice> row;
            TodoFields local;
            if (!LocalFields(item, row, local)) return false;
            return !row || PushCreate(item, local);
        }
        // Merge into the store, then send what the merge kept of ours.
        if (!ApplyObjectAlone(*remote)) return false;
        std::optional<SyncItem> merged;
        if (!m_store.FindByUid(item.uid, merged)) return StoreFailed();
        if (!merged || !merged->dirty() || merged->deleted) return true;
        item = *merged;
        std::optional<sNotice> row;
        TodoFields local;
        if (!LocalFields(item, row, local)) return false;
        if (!row) return true;
        const std::optional<TodoFields> agreed = AgreedFields(item);
        if (!agreed) return true;
        const unsigned changed = ChangedFields(*agreed, local);
        std::string ics = item.agreed;
        std::string error;
        if (changed != 0 && !m_mapping.Apply(item.agreed, local, changed, m_options.now, ics, error)) {
            return Fail(SyncFailure::Store, error);
        }
        const QUrl url(QString::fromStdString(item.href));
        if (changed != 0) {
            const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1,
                                                  QByteArray::fromStdString(item.etag), false});
            if (reply.status == 412) continue;
            if (!reply.ok()) return FailReply(reply, QStringLiteral("uploading ") + url.toString());
            item.etag = EtagAfterPut(reply, url).toStdString();
            ++m_report.uploaded;
        }
        item.agreed = ics;
        item.userDue = local.due;
        if (!m_db.Begin() || !m_store.Save(item, item.changes) || !m_db.Commit()) return StoreFailed();
        return true;
    }
    return Fail(SyncFailure::Refused, "the server kept refusing the change of " + item.uid + " (412)");
}

bool SyncSession::PushDelete(SyncItem& item) {
    const QUrl url(QString::fromStdString(item.href));
    const DavReply reply = m_client.Send({"DELETE", url, {}, {}, -1, QByteArray::fromStdString(item.etag), false});
    if (reply.ok() || reply.status == 404) {
        if (!m_db.Begin() || !m_store.Remove(item.id) || !m_db.Commit()) return StoreFailed();
        ++m_report.deletedOnServer;
        return true;
    }
    if (reply.status != 412) return FailReply(reply, QStringLiteral("deleting ") + url.toString());
    // Changed on the server since: an edit beats a delete, so the task comes back here.
    std::optional<RemoteObject> remote;
    if (!FetchObject(url.toString(), remote)) return false;
    if (!m_db.Begin() || !m_store.Remove(item.id) || !m_db.Commit()) return StoreFailed();
    m_byHref.erase(HrefKey(url));
    return !remote || ApplyObjectAlone(*remote);
}

bool SyncSession::FetchObject(const QString& href, std::optional<RemoteObject>& object) {
    object.reset();
    const QUrl url(href);
    const DavReply reply = m_client.Send({"GET", url, {}, {}, -1, {}, false});
    if (reply.status == 404 || reply.status == 410) return true;
    if (!reply.ok()) return FailReply(reply, QStringLiteral("fetching ") + href);
    object = RemoteObject{url.toString(), reply.etag, reply.body.toStdString()};
    return true;
}
