// SPDX-License-Identifier: MIT
#include "sync/sync_account.h"

#include "data/notice_db.h"
#include "sync/dav_client.h"
#include "sync/dav_discovery.h"
#include "sync/dav_url.h"
#include "sync/password_source.h"
#include "sync/sync_lock.h"

namespace {
const auto Failed = FailedBefore<AccountOutcome>;

AccountOutcome Refused(const SyncAccount& existing) {
    return Failed(SyncFailure::Refused, "this store already has an account (" + existing.user + " at " + existing.url +
                                            "): remove it first with tavro account remove");
}
}  // namespace

AccountOutcome AddAccount(const AccountRequest& request) {
    const QUrl server(QString::fromStdString(request.url));
    if (const QString refusal = CheckServerUrl(server); !refusal.isEmpty()) {
        return Failed(SyncFailure::Refused, refusal.toStdString());
    }
    std::string error;
    auto db = NoticeDb::Open(request.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    SyncStore store(*db);
    std::optional<SyncAccount> existing;
    if (!store.ReadAccount(existing)) return Failed(SyncFailure::Store, db->Error());
    // The same server and user: a certificate accepted for it still holds.
    const bool sameLogin = existing && existing->url == request.url && existing->user == request.user;
    const std::string pin =
        !request.certificateSha256.empty() || !sameLogin ? request.certificateSha256 : existing->pinnedSha256;
    const bool otherCalendar = !sameLogin || (!request.calendar.empty() && request.calendar != existing->calendarName);
    if (existing && otherCalendar && !request.replace && !request.checkOnly) return Refused(*existing);
    QString password;
    QString why;
    if (request.password) {
        password = QString::fromStdString(*request.password);
    } else if (!RunPasswordCommand(QString::fromStdString(request.passwordCommand), password, why, request.stop)) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    DavClient client(QString::fromStdString(request.user), password, request.timeoutMs);
    client.SetPinnedCertificate(QByteArray::fromStdString(pin));
    client.SetStop(request.stop);
    DiscoveredCalendar found;
    if (!DiscoverCalendar(client, server, request.calendar, !request.checkOnly, found, why)) {
        return Failed(why.startsWith(QLatin1String("cannot reach")) || why.contains(QLatin1String("did not answer"))
                          ? SyncFailure::Unreachable
                          : SyncFailure::Refused,
                      why.toStdString());
    }
    SyncAccount account{request.url,
                        request.user,
                        request.password ? std::string(kKeyringSource) : kCommandSourcePrefix + request.passwordCommand,
                        found.name,
                        found.url,
                        pin};
    // Saved again for the calendar it has (a new password, say): the account changes in
    // place and its sync state stays. Another calendar starts afresh.
    const bool sameCalendar = sameLogin && existing->calendarUrl == found.url;
    if (existing && !sameCalendar && !request.replace && !request.checkOnly) return Refused(*existing);
    AccountOutcome outcome;
    outcome.account = account;
    outcome.createdCalendar = found.created;
    outcome.calendarAbsent = found.absent;
    if (request.checkOnly) return outcome;
    // Not under a sync of the store, whose state the account's change replaces.
    CLockNamedMutex syncing;
    if (!TakeSyncLock(syncing, request.dbPath)) {
        return Failed(SyncFailure::Busy, "a sync of this store is running: try again in a moment");
    }
    if (request.password && !StoreKeyringPassword(KeyringKey(account.user, account.url), password, why, request.stop)) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    // Another account's state says nothing of this one: its first sync links by UID.
    if (!db->Begin() || (existing && !sameCalendar && !store.Drop()) || !store.Ensure() || !store.WriteAccount(account) ||
        !db->Commit()) {
        const std::string failed = db->Error();
        db->Rollback();
        return Failed(SyncFailure::Store, failed);
    }
    if (existing && existing->passwordSource == kKeyringSource &&
        KeyringKey(existing->user, existing->url) != KeyringKey(account.user, account.url)) {
        DeleteKeyringPassword(KeyringKey(existing->user, existing->url), why, request.stop);
    }
    return outcome;
}

bool ReadStoreAccount(const std::string& dbPath, std::optional<SyncAccount>& account, std::string& error) {
    auto db = NoticeDb::Open(dbPath, error);
    if (!db) return false;
    if (SyncStore(*db).ReadAccount(account)) return true;
    error = db->Error();
    return false;
}

bool RemoveAccount(const std::string& dbPath, std::string& error, std::string& warning) {
    auto db = NoticeDb::Open(dbPath, error);
    if (!db) return false;
    SyncStore store(*db);
    std::optional<SyncAccount> account;
    if (!store.ReadAccount(account)) {
        error = db->Error();
        return false;
    }
    if (!account) {
        error = "this store has no account";
        return false;
    }
    if (!db->Begin() || !store.Drop() || !db->Commit()) {
        error = db->Error();
        db->Rollback();
        return false;
    }
    QString why;
    if (account->passwordSource == kKeyringSource &&
        !DeleteKeyringPassword(KeyringKey(account->user, account->url), why)) {
        warning = why.toStdString();
    }
    return true;
}
