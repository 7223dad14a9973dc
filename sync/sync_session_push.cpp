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

// The ETag as an If-Match carries it: a proxy that compresses answers weakens the server's
// strong ETag (W/"..."), and the server compares its own, strong one.
QByteArray IfMatchOf(const std::string& etag) {
    const QByteArray tag = QByteArray::fromStdString(etag);
    return tag.startsWith("W/") ? tag.mid(2) : tag;
}
bool IsWeak(const std::string& etag) { return etag.starts_with("W/"); }

// The server's copy is still the one agreed on: the same bytes, or the same tag compared
// weakly (RFC 9110 8.8.3.2). A server that stores a task in its own words (Radicale orders
// the properties its way) gives back other bytes than ours, under the tag of what we sent.
bool StillAgreed(const RemoteObject& now, const SyncItem& item) {
    return now.ics == item.agreed || (!now.etag.isEmpty() && IfMatchOf(now.etag.toStdString()) == IfMatchOf(item.etag));
}
}  // namespace

void SyncSession::WarnWeakEtags(const QUrl& url) {
    m_report.warnings.push_back(
        SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：服务器的 ETag 是弱的；这个任务比较过后，更改不带条件地发送了"))
            .arg(url.path())
            .toStdString());
}

bool SyncSession::Push() {
    std::vector<SyncItem> items;
    if (!AdoptUntracked()) return false;
    if (!m_store.Items(items)) return StoreFailed();
    int pending = 0;
    for (const SyncItem& item : items) pending += item.dirty() ? 1 : 0;
    if (pending > 0) Progress(SyncText(QT_TRANSLATE_NOOP("SyncText", "上传 %1 项更改")).arg(pending).toStdString());
    for (const SyncItem& listed : items) {
        if (!listed.dirty()) continue;
        // Read again just before its upload: the counter first, then the reminder, so an
        // edit between the two is newer than the counter and goes up next time.
        std::optional<SyncItem> item;
        if (!m_store.FindById(listed.id, item)) return StoreFailed();
        if (!item || !item->dirty() || m_refusedIds.contains(item->id)) continue;
        m_itemRefused = false;
        if (PushItem(*item)) continue;
        if (!m_itemRefused) return false;
        m_refusedIds.insert(item->id);
        // The server refused this one task: the others still go, and this one stays to be
        // sent, said in a line.
        m_report.skipped.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "未发送：%1"))
                                       .arg(QString::fromStdString(m_report.error))
                                       .toStdString());
        m_report.failure = SyncFailure::None;
        m_report.error.clear();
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
    DavReply asked = m_client.Send({"PROPFIND", url, EtagPropfind(), kXmlType, 0, {}, false});
    if (asked.status != 207)
        return FailReply(asked, SyncText(QT_TRANSLATE_NOOP("SyncText", "检查 %1 的上传")).arg(url.toString()));
    DavMultistatus answer;
    QString error;
    if (!ReadMultistatus(asked, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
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
    // A task the server lost (deleted there while changed here, or put back here after a
    // delete went up) goes up as both sides last agreed on it.
    std::optional<std::string> fileCopy;
    if (!item.agreed.empty()) {
        fileCopy = item.agreed;
    } else if (!m_db.FindCopy(item.uid, fileCopy)) {
        return StoreFailed();
    }
    if (fileCopy && !HoldsTodo(*fileCopy)) fileCopy.reset();
    const std::string ics = ObjectText(item, *row, local, fileCopy, SeriesStart::Kept);
    const QUrl url = ItemUrl(item.uid);
    const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1, {}, true});
    if (reply.status == 412) {
        // Another machine made it first: link to its copy, then send what the merge kept of ours.
        std::optional<RemoteObject> remote;
        if (!FetchObject(url.toString(), remote)) return false;
        if (!remote) {
            return Fail(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器拒绝了 %1，却没有这个对象"))
                                                  .arg(url.toString())
                                                  .toStdString());
        }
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
    if (!RecordPushed(item)) return false;
    ++m_report.uploaded;
    return true;
}

bool SyncSession::RecordPushed(const SyncItem& sent) {
    return (m_db.Begin() && m_store.RecordPushed(sent, sent.changes) && m_db.Commit()) || StoreFailed();
}

bool SyncSession::PushChange(SyncItem item) {
    bool unconditional = false;  // a weak ETag the server would not take: fetched, compared, put
    for (int attempt = 0; attempt < kConflictTries; ++attempt) {
        std::optional<sNotice> row;
        ReminderFields local;
        if (!LocalFields(item, row, local)) return false;
        if (!row) return true;
        const ChangedFields here = LocalChanges(item.agreedFields, local);
        std::string ics = item.agreed;
        if (here.any() || item.mustUpload()) {
            // Onto the agreed copy as it reads now, only the fields changed here.
            RemoteTodo was;
            std::string error;
            const bool readable = ReadRemoteTodo(item.agreed, m_options.now, was, error) == RemoteRead::Ok &&
                                  was.reading.fate != ItemFate::Skipped;
            ReminderFields fields = readable ? was.reading.fields : local;
            TakeFields(fields, local, here);
            // A repeating task finished here moves on to the occurrence it now stands at.
            ics = ObjectText(item, *row, fields, readable ? std::optional(item.agreed) : std::nullopt,
                             here.has(ReminderField::Due) ? SeriesStart::MovesOn : SeriesStart::Kept);
            const QUrl url(QString::fromStdString(item.href));
            const DavReply reply = m_client.Send({"PUT", url, QByteArray::fromStdString(ics), kCalendarType, -1,
                                                  unconditional ? QByteArray() : IfMatchOf(item.etag), false});
            if (reply.status == 412) {
                if (IsWeak(item.etag) && !unconditional) {
                    // The server takes no form of a weak ETag: its copy is fetched and, when it
                    // is still the one agreed on, ours is put without a condition.
                    std::optional<RemoteObject> now;
                    if (!FetchObject(url.toString(), now)) return false;
                    if (now && StillAgreed(*now, item)) {
                        WarnWeakEtags(url);
                        unconditional = true;
                        continue;
                    }
                }
                unconditional = false;
                bool gone = false;
                if (!MergeServerCopy(item, gone)) return false;
                if (gone) return PushCreate(item);
                if (!item.dirty() || item.deleted) return true;
                continue;
            }
            if (reply.status == 404) {
                // Deleted on the server meanwhile: an edit beats a delete, so it comes back.
                item.href.clear();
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
        return RecordPushed(item);
    }
    m_itemRefused = true;
    return Fail(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器一再拒绝 %1 的更改（412）"))
                                          .arg(QString::fromStdString(item.uid))
                                          .toStdString());
}

bool SyncSession::MergeServerCopy(SyncItem& item, bool& gone) {
    std::optional<RemoteObject> remote;
    if (!FetchObject(QString::fromStdString(item.href), remote)) return false;
    gone = !remote;
    if (gone) {
        item.href.clear();  // the agreed copy stays: it goes up again with what we do not own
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
    QByteArray condition = IfMatchOf(item.etag);
    std::optional<RemoteObject> remote;
    for (;;) {
        const DavReply reply = m_client.Send({"DELETE", url, {}, {}, -1, condition, false});
        if (reply.ok() || reply.status == 404) {
            // Put back here meanwhile (the task list's undo): it goes up again as it was agreed.
            bool removed = false;
            if (!m_db.Begin() || !m_store.RemoveIfUnchanged(item.id, item.changes, removed) ||
                (!removed && !m_store.ForgetServerCopy(item.id)) || !m_db.Commit()) {
                return StoreFailed();
            }
            ++m_report.deletedOnServer;
            return true;
        }
        if (reply.status != 412)
            return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "删除 %1")).arg(url.toString()));
        if (!FetchObject(url.toString(), remote)) return false;
        // A weak ETag the server takes in no form, on a task still as agreed: deleted without one.
        if (condition.isEmpty() || !IsWeak(item.etag) || !remote || !StillAgreed(*remote, item)) break;
        WarnWeakEtags(url);
        condition.clear();
    }
    // Changed on the server since: an edit beats a delete, so the task comes back here
    // (merged onto the reminder itself when it was put back here meanwhile).
    bool removed = false;
    if (!m_db.Begin() || !m_store.RemoveIfUnchanged(item.id, item.changes, removed) || !m_db.Commit()) {
        return StoreFailed();
    }
    m_byHref.erase(HrefPathKey(url));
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
