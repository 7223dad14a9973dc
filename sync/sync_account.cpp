// SPDX-License-Identifier: MIT
#include "sync/sync_account.h"

#include "data/notice_db.h"
#include "sync/dav_client.h"
#include "sync/dav_discovery.h"
#include "sync/dav_url.h"
#include "sync/followed_calendars.h"
#include "sync/password_source.h"
#include "sync/sync_lock.h"
#include "sync/sync_text.h"

namespace {
const auto Failed = FailedBefore<AccountOutcome>;

AccountHint HintOf(DiscoveryFailure::Hint hint) {
    switch (hint) {
    case DiscoveryFailure::Hint::None: return AccountHint::None;
    case DiscoveryFailure::Hint::NameACalendar: return AccountHint::NameACalendar;
    case DiscoveryFailure::Hint::GiveTheCalendarUrl: return AccountHint::GiveTheCalendarUrl;
    }
    return AccountHint::None;
}
}  // namespace

AccountOutcome Refused(const SyncAccount& existing) {
    return Failed(
        SyncFailure::Refused,
        SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储已有账户（%1，于 %2）：请先用 tavro account remove 删除它"))
            .arg(QString::fromStdString(existing.user), ShownAddress(existing.url))
            .toStdString());
}

std::string MalformedFingerprint(const std::string& given) {
    return SyncText(
               QT_TRANSLATE_NOOP("SyncText", "“%1”不是证书的 SHA-256 指纹：应为 64 个十六进制数字（冒号可有可无）"))
        .arg(QString::fromStdString(given))
        .toStdString();
}

AccountOutcome AddAccount(const AccountRequest& request) {
    QUrl server;
    QString user;
    QString why;
    if (!ParseServerAddress(request.url, server, user, why)) return Failed(SyncFailure::Refused, why.toStdString());
    const QString given = QString::fromStdString(request.user);
    if (!given.isEmpty() && !user.isEmpty() && given != user) {
        return Failed(SyncFailure::Refused,
                      SyncText(QT_TRANSLATE_NOOP("SyncText", "地址中的用户名“%1”与给出的用户名“%2”不同"))
                          .arg(user, given)
                          .toStdString());
    }
    if (!given.isEmpty()) user = given;
    if (user.isEmpty()) {
        return Failed(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "没有给出用户名")).toStdString());
    }
    const QByteArray pin = NormalizeFingerprint(QString::fromStdString(request.certificateSha256));
    if (!request.certificateSha256.empty() && pin.isEmpty()) {
        return Failed(SyncFailure::Refused, MalformedFingerprint(request.certificateSha256));
    }
    std::string error;
    auto db = NoticeDb::Open(request.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    SyncStore store(*db);
    std::optional<SyncAccount> existing;
    if (!store.ReadAccount(existing)) return Failed(SyncFailure::Store, db->Error());
    // The same server and user: a certificate accepted for it still holds.
    const bool sameLogin =
        existing && existing->url == server.toString().toStdString() && existing->user == user.toStdString();
    const QByteArray usedPin = !pin.isEmpty() || !sameLogin ? pin : QByteArray::fromStdString(existing->pinnedSha256);
    const bool otherCalendar = !sameLogin || (!request.calendar.empty() && request.calendar != existing->calendarName);
    if (existing && otherCalendar && !request.replace && !request.checkOnly) return Refused(*existing);
    QString password;
    if (request.password) {
        password = QString::fromStdString(*request.password);
    } else if (!RunPasswordCommand(QString::fromStdString(request.passwordCommand), password, why, request.stop)) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    DavClient client(user, password, request.timeoutMs);
    client.SetPinnedCertificate(usedPin);
    client.SetStop(request.stop);
    DiscoveredCalendar found;
    DiscoveryFailure failure;
    if (!DiscoverCalendar(client, server, request.calendar, !request.checkOnly, found, failure)) {
        AccountOutcome outcome =
            Failed(failure.unreachable ? SyncFailure::Unreachable : SyncFailure::Refused, failure.text.toStdString());
        outcome.untrustedSha256 = failure.untrustedSha256.toStdString();
        outcome.hint = !outcome.untrustedSha256.empty() ? AccountHint::TrustTheCertificate : HintOf(failure.hint);
        return outcome;
    }
    // Kept as typed but for the user name, which is kept on its own.
    SyncAccount account{server.toString().toStdString(),
                        user.toStdString(),
                        request.password ? std::string(kKeyringSource) : kCommandSourcePrefix + request.passwordCommand,
                        found.name,
                        found.url,
                        usedPin.toStdString()};
    // Saved again for the calendar it has (a new password, say): the account changes in
    // place and its sync state stays. Another calendar starts afresh.
    const bool sameCalendar = sameLogin && existing->calendarUrl == found.url;
    if (existing && !sameCalendar && !request.replace && !request.checkOnly) return Refused(*existing);
    AccountOutcome outcome;
    outcome.account = account;
    outcome.createdCalendar = found.created;
    outcome.calendarAbsent = found.absent;
    outcome.calendars = found.calendars;
    if (request.checkOnly) return outcome;
    // Not under a sync of the store, whose state the account's change replaces.
    CLockNamedMutex syncing;
    if (!TakeSyncLock(syncing, request.dbPath)) {
        return Failed(SyncFailure::Busy,
                      SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储正在同步：请稍后再试")).toStdString());
    }
    if (request.password && !StoreKeyringPassword(KeyringKey(account.user, account.url), password, why, request.stop)) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    // Another account's state says nothing of this one: its first sync links by UID.
    // The calendars another account followed are that account's.
    const bool another = existing && (existing->url != account.url || existing->user != account.user);
    if (!db->Begin() || (existing && !sameCalendar && !store.Drop()) || (another && !DropAccountCalendars(*db)) ||
        !store.Ensure() ||
        !store.WriteAccount(account) || !db->Commit()) {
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
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储没有账户")).toStdString();
        return false;
    }
    if (!db->Begin() || !store.Drop() || !DropAccountCalendars(*db) || !db->Commit()) {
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

QString ShownAddress(const std::string& url) {
    // An account stored before addresses lost their passwords may still hold one.
    return QUrl(QString::fromStdString(url)).toDisplayString(QUrl::RemovePassword);
}
