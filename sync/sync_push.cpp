// SPDX-License-Identifier: MIT
// Pushing what the user changed: creations with If-None-Match: *, changes and deletes
// with If-Match; a 412 fetches the server's copy, merges and tries again. A change is
// written onto the last agreed copy, so what we do not own goes back as it came.
#include "calendar/ical_export.h"
#include "calendar/ical_splice.h"
#include "data/notice_db.h"
#include "sync/dav_bodies.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/sync_text.h"
#include "sync/remote_todo.h"
#include "sync/sync_merge.h"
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

bool SyncSession::PushItem(const SyncItem& item) {
    if (item.deleted) {
        SyncItem gone = item;
        return PushDelete(gone);
    }
    return item.href.empty() || item.agreed.empty() ? PushCreate(item) : PushChange(item);
}

bool SyncSession::EtagAfterPut(const DavReply& reply, const QUrl& url, QByteArray& etag) {
    etag = reply.etag;
    if (!etag.isEmpty()) return true;
    // Some servers leave it out: ask, so that the next change can be conditional. What
    // answers that with no multistatus (a web page that says 200 to anything) took nothing.
    const DavReply asked = m_client.Send({"PROPFIND", url, EtagPropfind(), kXmlType, 0, {}, false});
    if (asked.status != 207)
        return FailReply(asked, SyncText(QT_TRANSLATE_NOOP("SyncText", "检查 %1 的上传")).arg(url.toString()));
    DavMultistatus answer;
    QString error;
    if (!ParseMultistatus(asked.body, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
    for (const DavResource& r : answer.responses) {
        if (!r.etag.isEmpty()) {
            etag = r.etag.toUtf8();
            break;
        }
    }
    return true;
}

std::string SyncSession::ObjectText(const SyncItem& item, const sNotice& row, const ReminderFields& fields,
                                    const std::optional<std::string>& copy, SeriesStart seriesStart) {
    ExportEntry entry;
    entry.notice = row;
    entry.notice.noticeContent = fields.text;
    entry.notice.noticeTime = fields.due;
    entry.notice.noticeInterval = fields.interval;
    entry.notice.isOver = fields.finished ? 1 : 0;
    if (!fields.repeat.series.empty()) entry.repeat = fields.repeat;
    entry.uid = item.uid;
    entry.agreedCopy = copy;
    entry.seriesStart = seriesStart;
    // One object of one item, in the calendar files' own words, and in the other
    // program's wherever we changed nothing.
    const std::string text = WriteCalendar({entry}, "", m_options.now, m_report.warnings);
    return copy ? SpliceUnchangedLines(*copy, text) : text;
}

bool SyncSession::PushCreate(SyncItem item) {
    std::optional<sNotice> row;
    ReminderFields local;
    if (!LocalFields(item, row, local)) return false;
    if (!row) return true;  // deleted meanwhile: its tombstone comes next time
    // A reminder from a calendar file goes up as that file had it, with our changes; one
    // from an event goes up as a to-do, which the to-do list and our other machines take.
    std::optional<std::string> fileCopy;
    if (!m_db.FindCopy(item.uid, fileCopy)) return StoreFailed();
    if (fileCopy && !HoldsTodo(*fileCopy)) fileCopy.reset();
    const std::string ics = ObjectText(item, *row, local, fileCopy, SeriesStart::Kept);
    const QUrl url = ItemUrl(item.uid);
    const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1, {}, true});
    if (reply.status == 412) {
        // Another machine made it first: link to its copy, then send what the merge kept of ours.
        std::optional<RemoteObject> remote;
        if (!FetchObject(url.toString(), remote)) return false;
        if (!remote) {
            return Fail(SyncFailure::Refused,
                        "the server refused " + url.toString().toStdString() + " but has no such object");
        }
        item.href.clear();
        item.agreed.clear();
        if (!m_db.Begin() || !m_store.Save(item, item.synced) || !m_db.Commit()) return StoreFailed();
        if (!ApplyObjectAlone(*remote)) return false;
        std::optional<SyncItem> linked;
        if (!m_store.FindByUid(item.uid, linked)) return StoreFailed();
        return !linked || !linked->dirty() || linked->deleted || PushChange(*linked);
    }
    if (!reply.ok()) return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "上传 %1")).arg(url.toString()));
    QByteArray etag;
    if (!EtagAfterPut(reply, url, etag)) return false;
    item.href = url.toString().toStdString();
    item.etag = etag.toStdString();
    item.agreed = ics;
    item.agreedFields = AgreedOf(local);
    if (!m_db.Begin() || !m_store.Save(item, item.changes) || !m_db.Commit()) return StoreFailed();
    ++m_report.uploaded;
    return true;
}

bool SyncSession::PushChange(SyncItem item) {
    for (int attempt = 0; attempt < kConflictTries; ++attempt) {
        std::optional<sNotice> row;
        ReminderFields local;
        if (!LocalFields(item, row, local)) return false;
        if (!row) return true;
        const ChangedFields here = LocalChanges(item.agreedFields, local);
        std::string ics = item.agreed;
        if (here.any()) {
            // Onto the agreed copy as it reads now, only the fields changed here.
            RemoteTodo was;
            std::string error;
            const bool readable = ReadRemoteTodo(item.agreed, m_options.now, was, error) == RemoteRead::Ok &&
                                  was.reading.fate != ItemFate::Skipped;
            ReminderFields fields = readable ? was.reading.fields : local;
            if (here.text) fields.text = local.text;
            if (here.when) fields.due = local.due;
            if (here.interval) fields.interval = local.interval;
            if (here.status) fields.finished = local.finished;
            // A repeating task finished here moves on to the occurrence it now stands at.
            ics = ObjectText(item, *row, fields, readable ? std::optional(item.agreed) : std::nullopt,
                             here.when ? SeriesStart::MovesOn : SeriesStart::Kept);
            const QUrl url(QString::fromStdString(item.href));
            const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1,
                                                  QByteArray::fromStdString(item.etag), false});
            if (reply.status == 412) {
                bool gone = false;
                if (!MergeServerCopy(item, gone)) return false;
                if (gone) return PushCreate(item);
                if (!item.dirty() || item.deleted) return true;
                continue;
            }
            if (reply.status == 404) {
                // Deleted on the server meanwhile: an edit beats a delete, so it comes back.
                item.href.clear();
                item.agreed.clear();
                return PushCreate(item);
            }
            if (!reply.ok())
                return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "上传 %1")).arg(url.toString()));
            QByteArray etag;
            if (!EtagAfterPut(reply, url, etag)) return false;
            item.etag = etag.toStdString();
            ++m_report.uploaded;
        }
        item.agreed = ics;
        item.agreedFields = AgreedOf(local);
        if (!m_db.Begin() || !m_store.Save(item, item.changes) || !m_db.Commit()) return StoreFailed();
        return true;
    }
    return Fail(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器一再拒绝 %1 的更改（412）"))
                                          .arg(QString::fromStdString(item.uid))
                                          .toStdString());
}

bool SyncSession::MergeServerCopy(SyncItem& item, bool& gone) {
    std::optional<RemoteObject> remote;
    if (!FetchObject(QString::fromStdString(item.href), remote)) return false;
    gone = !remote;
    if (gone) {
        item.href.clear();
        item.agreed.clear();
        return true;
    }
    if (!ApplyObjectAlone(*remote)) return false;
    std::optional<SyncItem> merged;
    if (!m_store.FindByUid(item.uid, merged)) return StoreFailed();
    if (!merged) {
        item.deleted = true;
        return true;
    }
    item = *merged;
    return true;
}

bool SyncSession::PushDelete(SyncItem& item) {
    const QUrl url(QString::fromStdString(item.href));
    const DavReply reply = m_client.Send({"DELETE", url, {}, {}, -1, QByteArray::fromStdString(item.etag), false});
    if (reply.ok() || reply.status == 404) {
        if (!m_db.Begin() || !m_store.Remove(item.id) || !m_db.Commit()) return StoreFailed();
        ++m_report.deletedOnServer;
        return true;
    }
    if (reply.status != 412)
        return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "删除 %1")).arg(url.toString()));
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
    if (!reply.ok()) return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "取回 %1")).arg(href));
    object = RemoteObject{url.toString(), reply.etag, reply.body.toStdString()};
    return true;
}
