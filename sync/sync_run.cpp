// SPDX-License-Identifier: MIT
#include "sync/sync_run.h"

#include "data/notice_db.h"
#include "data/notice_time.h"
#include "data/followed_store.h"
#include "data/sync_store.h"
#include "sync/dav_client.h"
#include "sync/followed_calendars.h"
#include "sync/password_source.h"
#include "sync/sync_engine.h"
#include "sync/sync_lock.h"
#include "sync/sync_text.h"

namespace {
const auto Failed = FailedBefore<SyncReport>;

// The followed calendars after the account's own, each on its own: one that fails fails
// no sync.
SyncReport WithFollowed(SyncReport report, NoticeDb& db, DavClient* account, const SyncRunOptions& options) {
    const FollowedReport followed = RefreshFollowed(db, account, NowSeconds32(), options.timeoutMs, options.stop);
    report.followedChecked = followed.checked;
    report.followedNotModified = followed.notModified;
    report.followedChanged = followed.merged.added + followed.merged.updated + followed.merged.removed;
    report.followedFailures = followed.failures;
    return report;
}
}  // namespace

SyncReport RunSync(const SyncRunOptions& options) {
    CLockNamedMutex lock;
    if (!TakeSyncLock(lock, options.dbPath))
        return Failed(SyncFailure::Busy,
                      SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储的另一次同步正在进行")).toStdString());
    std::string error;
    auto db = NoticeDb::Open(options.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    std::optional<SyncAccount> account;
    if (!SyncStore(*db).ReadAccount(account)) return Failed(SyncFailure::Store, db->Error());
    std::vector<FollowedSource> followed;
    if (!FollowedStore(*db).Sources(followed)) return Failed(SyncFailure::Store, db->Error());
    if (!account && (followed.empty() || options.onlyWhenChangedHere)) {
        if (!followed.empty()) return {};
        return Failed(
            SyncFailure::NoAccount,
            SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储没有账户：请用 tavro account add 添加")).toStdString());
    }
    if (!account) return WithFollowed({}, *db, nullptr, options);
    bool changed = true;
    if (options.onlyWhenChangedHere && !SyncStore(*db).HasChanges(changed)) {
        return Failed(SyncFailure::Store, db->Error());
    }
    if (!changed) return {};
    QString password;
    QString why;
    if (!ReadAccountPassword(account->passwordSource, account->user, account->url, password, why, options.stop)) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    DavClient client(QString::fromStdString(account->user), password, options.timeoutMs, options.deadlineMs);
    client.SetPinnedCertificate(QByteArray::fromStdString(account->pinnedSha256));
    client.SetStop(options.stop);
    SyncOptions engine;
    engine.now = NowSeconds32();
    engine.allowMassDelete = options.allowMassDelete;
    engine.progress = options.progress;
    const SyncReport report = SyncStoreWithServer(*db, client, engine);
    // A sync after a change here asks about that change only.
    return options.onlyWhenChangedHere ? report : WithFollowed(report, *db, &client, options);
}
