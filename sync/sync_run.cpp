// SPDX-License-Identifier: MIT
#include "sync/sync_run.h"

#include "data/notice_db.h"
#include "data/notice_time.h"
#include "data/sync_store.h"
#include "sync/dav_client.h"
#include "sync/password_source.h"
#include "sync/sync_engine.h"
#include "sync/sync_lock.h"

namespace {
const auto Failed = FailedBefore<SyncReport>;
}  // namespace

SyncReport RunSync(const SyncRunOptions& options) {
    CLockNamedMutex lock;
    if (!TakeSyncLock(lock, options.dbPath)) return Failed(SyncFailure::Busy, "another sync of this store is running");
    std::string error;
    auto db = NoticeDb::Open(options.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    std::optional<SyncAccount> account;
    if (!SyncStore(*db).ReadAccount(account)) return Failed(SyncFailure::Store, db->Error());
    if (!account) return Failed(SyncFailure::NoAccount, "this store has no account: add one with tavro account add");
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
    return SyncStoreWithServer(*db, client, engine);
}
