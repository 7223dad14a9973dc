// SPDX-License-Identifier: MIT
// Pulling what changed on the server: sync-collection from the stored token, else a
// listing of ETags; bodies in batches, one transaction each, the token saved last.
#include <map>
#include <set>

#include "data/notice_db.h"
#include "sync/dav_bodies.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/sync_text.h"
#include "sync/sync_session.h"

namespace {
// Past this many bodies one calendar-query beats multiget, which some servers answer
// in time that grows with the collection for every href.
constexpr int kQueryAllAbove = 200;

bool IsTokenRejected(int status) { return status == 403 || status == 409 || status == 410; }
}  // namespace

bool SyncSession::Pull() {
    if (!LoadItems()) return false;
    if (!m_state.token.empty()) {
        bool needListing = false;
        if (!PullChanges(needListing)) return false;
        if (!needListing) return true;
        Progress(SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器不再认得我们的同步令牌：比较整个日历")).toStdString());
        m_report.fullListing = true;
    } else {
        SyncCalendarState now;
        if (!FetchCollectionState(now)) return false;
        if (now.token.empty() && !now.ctag.empty() && now.ctag == m_state.ctag) return true;
    }
    return PullByListing();
}

bool SyncSession::PullChanges(bool& needListing) {
    const QByteArray body = SyncCollectionReport(QString::fromStdString(m_state.token));
    DavReply reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        reply = m_client.Send({"REPORT", m_calendar, body, kXmlType, -1, {}, false});
        if (reply.status / 100 != 5) break;
    }
    // Some servers answer an unknown token with a plain 500; one that repeats is taken so.
    if (IsTokenRejected(reply.status) || reply.status / 100 == 5) {
        needListing = true;
        return true;
    }
    if (reply.status != 207) return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "询问服务器有哪些更改")));
    DavMultistatus answer;
    QString error;
    if (!ReadMultistatus(reply, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
    QStringList changed;
    QStringList removed;
    for (const DavResource& r : answer.responses) {
        const QUrl url = ResolveHref(reply.url, r.href);
        if (!IsInsideCollection(m_calendar, url) || IsSameCollection(m_calendar, url)) continue;
        if (r.status == 404 || r.status == 410) {
            removed << url.toString();
            continue;
        }
        const auto known = m_byHref.find(HrefPathKey(url));
        if (known != m_byHref.end() && known->second.etag == r.etag.toStdString() && !r.etag.isEmpty()) continue;
        changed << url.toString();
    }
    if (!ApplyRemovals(removed, false)) return false;
    ProgressDownloading(changed.size());
    bool owed = false;
    if (!FetchAndApply(changed, changed.size() > kQueryAllAbove, owed)) return false;
    // The token we hold names what is still owed: the next sync asks for it again.
    return owed || SaveToken(answer.syncToken, QString::fromStdString(m_state.ctag));
}

bool SyncSession::PullByListing() {
    SyncCalendarState state;
    if (!FetchCollectionState(state)) return false;
    DavReply reply = m_client.Send({"PROPFIND", m_calendar, EtagPropfind(), kXmlType, 1, {}, false, {}, {}, true});
    if (reply.status != 207) return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "列出日历")));
    DavMultistatus answer;
    QString error;
    if (!ReadMultistatus(reply, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
    std::set<QString> listed;
    QStringList changed;
    QStringList outside;
    for (const DavResource& r : answer.responses) {
        const QUrl url = ResolveHref(reply.url, r.href);
        if (IsSameCollection(m_calendar, url)) continue;
        if (!IsInsideCollection(m_calendar, url)) {
            outside << url.toDisplayString();
            continue;
        }
        listed.insert(HrefPathKey(url));
        // A member the listing names with an error of its own (RFC 4918 allows one per
        // href) is there all the same: it is neither gone nor known to have changed.
        if (r.status / 100 != 2) {
            m_report.skipped.push_back(
                SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：服务器列出它时给了状态 %2；保持原样"))
                    .arg(url.path())
                    .arg(r.status)
                    .toStdString());
            continue;
        }
        const auto known = m_byHref.find(HrefPathKey(url));
        if (known == m_byHref.end() || known->second.etag != r.etag.toStdString() || r.etag.isEmpty()) {
            changed << url.toString();
        }
    }
    QStringList removed;
    if (outside.isEmpty()) {
        for (const auto& [key, item] : m_byHref) {
            if (!listed.contains(key)) removed << QString::fromStdString(item.href);
        }
    } else {
        // Members named under another host or path may be ours spelled otherwise: what the
        // listing leaves out is not known to be gone.
        m_report.skipped.push_back(
            SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器在日历之外列出了 %1 个对象，例如 %2：这里没有删除任何任务"))
                .arg(outside.size())
                .arg(outside.front())
                .toStdString());
    }
    if (!ApplyRemovals(removed, true)) return false;
    ProgressDownloading(changed.size());
    bool owed = false;
    if (!FetchAndApply(changed, changed.size() > kQueryAllAbove, owed)) return false;
    return owed || SaveToken(QString::fromStdString(state.token), QString::fromStdString(state.ctag));
}

bool SyncSession::FetchAndApply(const QStringList& hrefs, bool everything, bool& owed) {
    owed = false;
    std::vector<RemoteObject> objects;
    // The hrefs asked for by name and not yet sent, by their key.
    std::map<QString, QString> asked;
    auto collect = [&](DavReply& reply, const QString& doing) {
        if (reply.status != 207) return FailReply(reply, doing);
        DavMultistatus answer;
        QString error;
        if (!ReadMultistatus(reply, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
        for (const DavResource& r : answer.responses) {
            // Gone since it was listed (the next list of changes says so), too large, or sent.
            const bool answered = r.status == 404 || r.status == 410 || r.calendarDataTooLarge ||
                                  (r.status / 100 == 2 && r.hasCalendarData);
            if (answered) asked.erase(HrefPathKey(ResolveHref(reply.url, r.href)));
            const QString path = ResolveHref(reply.url, r.href).path();
            if (r.unreadableCharacters) {
                asked.erase(HrefPathKey(ResolveHref(reply.url, r.href)));
                m_report.skipped.push_back(
                    SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：服务器发来了 XML 容纳不了的控制字符；没有动它"))
                        .arg(path)
                        .toStdString());
                continue;
            }
            if (r.status / 100 == 2 && r.calendarDataTooLarge) {
                m_report.skipped.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：超过 %2 MiB；没有动它"))
                                               .arg(path)
                                               .arg(kMaxDavPropertyBytes >> 20)
                                               .toStdString());
                continue;
            }
            if (r.status / 100 != 2 || !r.hasCalendarData) continue;
            objects.push_back(
                {ResolveHref(reply.url, r.href).toString(), r.etag.toUtf8(), r.calendarData.toStdString()});
        }
        // A change the server listed but did not send (an error of its own for it, or no
        // answer at all) is not taken for done.
        for (const auto& [key, path] : asked) {
            m_report.skipped.push_back(
                SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：服务器没有发来它；下次再要")).arg(path).toStdString());
        }
        owed = owed || !asked.empty();
        asked.clear();
        return true;
    };
    auto applyCollected = [&]() {
        for (size_t from = 0; from < objects.size(); from += static_cast<size_t>(m_options.batch)) {
            const size_t to = std::min(objects.size(), from + static_cast<size_t>(m_options.batch));
            if (!ApplyBatch(
                    {objects.begin() + static_cast<ptrdiff_t>(from), objects.begin() + static_cast<ptrdiff_t>(to)})) {
                return false;
            }
        }
        objects.clear();
        return true;
    };
    if (everything) {
        DavReply reply = m_client.Send({"REPORT", m_calendar, TodoQueryReport(), kXmlType, 1, {}, false, {}, {}, true});
        if (!collect(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "下载日历")))) return false;
        Progress(SyncText(QT_TRANSLATE_NOOP("SyncText", "收到 %1 个任务")).arg(objects.size()).toStdString());
        return applyCollected();
    }
    for (qsizetype from = 0; from < hrefs.size(); from += m_options.batch) {
        QStringList paths;
        for (const QString& href : hrefs.mid(from, m_options.batch)) {
            paths << QUrl(href).path(QUrl::FullyEncoded);
            asked[HrefPathKey(QUrl(href))] = QUrl(href).path();
        }
        DavReply reply = m_client.Send({"REPORT", m_calendar, MultigetReport(paths), kXmlType, 1, {}, false, {}, {}, true});
        if (!collect(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "下载更改过的任务"))) || !applyCollected())
            return false;
    }
    return true;
}

bool SyncSession::ApplyBatch(const std::vector<RemoteObject>& objects) {
    if (!m_db.Begin()) return StoreFailed();
    for (const RemoteObject& object : objects) {
        if (!ApplyObject(object)) {
            if (m_report.failure != SyncFailure::None) {
                m_db.Rollback();
                return false;
            }
            return StoreFailed();
        }
    }
    return m_db.Commit() || StoreFailed();
}

bool SyncSession::ApplyRemovals(const QStringList& hrefs, bool completeListing) {
    std::vector<const SyncItem*> gone;
    for (const QString& href : hrefs) {
        const auto known = m_byHref.find(HrefPathKey(QUrl(href)));
        if (known != m_byHref.end()) gone.push_back(&known->second);
    }
    if (gone.empty()) return true;
    int deletions = 0;
    for (const SyncItem* item : gone) deletions += !item->deleted && !item->dirty() ? 1 : 0;
    const int size = static_cast<int>(m_byHref.size());
    if (!m_options.allowMassDelete && size > kMassDeleteFloor && deletions * 2 > size) {
        // clang-format off
        const char* const said = completeListing
            ? QT_TRANSLATE_NOOP("SyncText", "日历的 %2 个任务中有 %1 个已从服务器上消失；这里没有删除任何任务：运行 tavro sync --confirm-deletes 在这里也删除它们")
            : QT_TRANSLATE_NOOP("SyncText", "日历的 %2 个任务中有 %1 个已从服务器上消失（服务器说它们被删除了）；这里没有删除任何任务：运行 tavro sync --confirm-deletes 在这里也删除它们");
        // clang-format on
        return Fail(SyncFailure::NeedsConfirmation, SyncText(said).arg(deletions).arg(size).toStdString());
    }
    if (!m_db.Begin()) return StoreFailed();
    for (const SyncItem* listed : gone) {
        // As it is now, in this transaction: the user may have changed it while the server
        // was asked.
        std::optional<SyncItem> item;
        if (!m_store.FindById(listed->id, item)) return StoreFailed();
        if (!item || item->href != listed->href) continue;
        bool ok = true;
        if (item->deleted) {
            ok = m_store.Remove(item->id);
        } else if (item->dirty()) {
            // Changed here: an edit beats a delete, so the next push makes it anew.
            ok = m_store.ForgetServerCopy(item->id);
        } else {
            ok = DeleteHere(*item);
        }
        if (!ok) return StoreFailed();
    }
    for (const QString& href : hrefs) m_byHref.erase(HrefPathKey(QUrl(href)));
    return m_db.Commit() || StoreFailed();
}

void SyncSession::ProgressDownloading(qsizetype changes) {
    if (changes > 0) Progress(SyncText(QT_TRANSLATE_NOOP("SyncText", "下载 %1 项更改")).arg(changes).toStdString());
}

bool SyncSession::SaveToken(const QString& token, const QString& ctag) {
    SyncCalendarState state{token.toStdString(), ctag.toStdString(), true};
    if (!m_db.Begin() || !m_store.WriteCalendar(m_calendar.toString().toStdString(), state) || !m_db.Commit()) {
        return StoreFailed();
    }
    m_state = state;
    m_uploadsAtToken = m_report.uploaded;
    return true;
}

SyncReport SyncStoreWithServer(NoticeDb& db, DavClient& client, const SyncOptions& options) {
    return SyncSession(db, client, options).Run();
}
