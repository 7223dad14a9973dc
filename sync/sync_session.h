// SPDX-License-Identifier: MIT
// The steps of one sync (sync_engine.h), shared by the files that hold them: the
// session itself, pushing, pulling and writing what came down into the store.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calendar/reminder_mapping.h"
#include "data/notice.h"
#include "data/sync_store.h"
#include "sync/dav_client.h"
#include "sync/dav_names.h"
#include "sync/sync_engine.h"

struct DavResource;
struct SyncMerge;

// A server object fetched whole.
struct RemoteObject {
    QString href;  // absolute URL
    QByteArray etag;
    std::string ics;
};

class SyncSession {
public:
    SyncSession(NoticeDb& db, DavClient& client, const SyncOptions& options);
    SyncReport Run();

private:
    // sync_session.cpp
    bool Prepare();
    // Every reminder gets its sync row and UID before an upload: one put back or added while
    // this sync ran too.
    bool AdoptUntracked();
    bool FirstSync();
    bool FetchCollectionState(SyncCalendarState& state);
    bool Fail(SyncFailure failure, const std::string& error);
    bool FailReply(const DavReply& reply, const QString& doing);
    bool StoreFailed();
    void Progress(const std::string& line);

    // sync_session_push.cpp
    bool Push();
    bool PushItem(const SyncItem& item);
    bool PushDelete(SyncItem& item);
    bool PushCreate(SyncItem item);
    bool PushChange(SyncItem item);
    // The server's side of an upload of `sent` (as it stood at `sent.changes`), in a
    // transaction of its own.
    bool RecordPushed(const SyncItem& sent);
    // After a 412: the server's copy merged here; `item` as it then stands, `gone` when the
    // server has it no more.
    bool MergeServerCopy(SyncItem& item, bool& gone);
    std::string ObjectText(const SyncItem& item, const sNotice& row, const ReminderFields& fields,
                           const std::optional<std::string>& copy, SeriesStart seriesStart);
    bool FetchObject(const QString& href, std::optional<RemoteObject>& object);
    // A change sent without a condition, as the server takes no form of its weak ETags.
    void WarnWeakEtags(const QUrl& url);
    // False once failed: the server could not show that it took the upload.
    bool EtagAfterPut(const DavReply& reply, const QUrl& url, QByteArray& etag);

    // sync_session_pull.cpp
    bool Pull();
    bool PullChanges(bool& needListing);
    bool PullByListing();
    // `owed`: some of `hrefs` did not come, so the token must stay where it is.
    bool FetchAndApply(const QStringList& hrefs, bool everything, bool& owed);
    bool ApplyBatch(const std::vector<RemoteObject>& objects);
    bool ApplyRemovals(const QStringList& hrefs, bool completeListing);
    bool SaveToken(const QString& token, const QString& ctag);
    void ProgressDownloading(qsizetype changes);

    // sync_session_local.cpp
    bool LoadItems();
    // The reminder as the user has it: its row and fields (the due time the user set).
    bool LocalFields(const SyncItem& item, std::optional<sNotice>& row, ReminderFields& fields);
    // Outside a transaction of its own: the caller's batch holds one.
    bool ApplyObject(const RemoteObject& object);
    bool ApplyObjectAlone(const RemoteObject& object);
    bool TakeRemote(SyncItem item, const std::optional<sNotice>& row, const SyncMerge& merge,
                    const RemoteObject& object);
    bool DeleteHere(const SyncItem& item);
    // The conflict of one field, naming the reminder, or the task when it has none.
    static std::string ConflictLine(const SyncItem& item, const std::optional<sNotice>& row, ReminderField field);

    QUrl ItemUrl(const std::string& uid) const;

    NoticeDb& m_db;
    SyncStore m_store;
    DavClient& m_client;
    SyncOptions m_options;
    SyncReport m_report;
    QUrl m_calendar;
    std::string m_identity;  // the store's, which its reminders' UIDs carry
    SyncCalendarState m_state;
    int m_uploadsAtToken = 0;  // m_report.uploaded when m_state's token was saved
    bool m_itemRefused = false;  // the last failure was the server's refusal of one task alone
    std::set<int64_t> m_refusedIds;  // refused in this sync: asked again at the next
    // Every item on the server by its href's key, loaded before a pull.
    std::map<QString, SyncItem> m_byHref;
};

// The key of an href in m_byHref: its decoded path alone, so that two spellings meet. Scheme,
// host and port are ignored: every href of one sync is inside its one calendar.
QString HrefPathKey(const QUrl& url);
