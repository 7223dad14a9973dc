// SPDX-License-Identifier: MIT
#include "sync/sync_session.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "calendar/reminder_uid.h"
#include "data/notice_db.h"
#include "sync/dav_bodies.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"
#include "sync/sync_text.h"
#include "sync/retry_after.h"

QString HrefPathKey(const QUrl& url) { return url.path(QUrl::FullyDecoded); }

SyncSession::SyncSession(NoticeDb& db, DavClient& client, const SyncOptions& options)
    : m_db(db), m_store(db), m_client(client), m_options(options) {}

SyncReport SyncSession::Run() {
    const int before = m_client.RequestCount();
    if (Prepare()) {
        // What a merge left to send goes up now rather than at the next sync.
        const bool ok = !m_state.listed ? FirstSync() && Push() : Push() && Pull() && Push();
        // Objects made after the token we hold: a server that tells the changes since a
        // token as the difference of two states (Xandikos) would never report them gone.
        if (ok && m_report.uploaded > m_uploadsAtToken) Pull();
        // The conflicts this sync met, and those of one cut short before it could tell them.
        if (!m_db.Begin() || !m_store.TakeConflicts(m_report.conflicts) || !m_db.Commit()) StoreFailed();
    }
    m_report.requests = m_client.RequestCount() - before;
    return m_report;
}

bool SyncSession::Fail(SyncFailure failure, const std::string& error) {
    // The first failure is kept: a later one on the way out does not replace the cause. The return
    // value lets callers write "return Fail(...)".
    if (m_report.failure == SyncFailure::None) {
        m_report.failure = failure;
        m_report.error = error;
    }
    return false;
}

bool SyncSession::FailReply(const DavReply& reply, const QString& doing) {
    if (reply.status == 429 || reply.status == 503) {
        if (auto wait = ParseRetryAfter(reply.retryAfter, QDateTime::currentDateTimeUtc())) {
            m_report.retryAfterSeconds = *wait;
        }
    }
    const SyncFailure kind =
        reply.status == 0 && !reply.redirectRefused ? SyncFailure::Unreachable : SyncFailure::Refused;
    // Credentials, a proxy's and the server's own pacing concern every task alike.
    m_itemRefused = reply.status / 100 == 4 && reply.status != 401 && reply.status != 407 && reply.status != 429;
    return Fail(kind, DescribeFailure(reply, doing).toStdString());
}

bool SyncSession::StoreFailed() {
    // The message is read before the rollback, which works on the same database and could replace
    // it.
    const std::string why = m_db.Error();
    m_db.Rollback();
    return Fail(SyncFailure::Store, why);
}

void SyncSession::Progress(const std::string& line) {
    if (m_options.progress) m_options.progress(line);
}

QUrl SyncSession::ItemUrl(const std::string& uid) const {
    // The UID names the object when it is plain; any other UID gets a name of its hash.
    const QString text = QString::fromStdString(uid);
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@._-]{1,120}$"));
    const QString name =
        plain.match(text).hasMatch()
            ? text
            : QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    // The name is appended directly, so the calendar's path has to end in a slash. A UID such as
    // "a/b" is not plain and becomes 64 hex digits, which adds no path level.
    QUrl url = m_calendar;
    url.setPath(m_calendar.path() + name + QStringLiteral(".ics"));
    return url;
}

bool SyncSession::Prepare() {
    std::optional<SyncAccount> account;
    if (!m_store.ReadAccount(account)) return StoreFailed();
    if (!account) {
        return Fail(
            SyncFailure::NoAccount,
            SyncText(QT_TRANSLATE_NOOP("SyncText", "这个存储没有账户：请用 tavro account add 添加")).toStdString());
    }
    m_calendar = AsCollection(QUrl(QString::fromStdString(account->calendarUrl)));
    // A reminder goes up under the UID an export gives it: the one its calendar file
    // gave it, else one of the store's own identity.
    if (!m_db.Begin() || !m_db.EnsureCalendarTables() || !m_db.ReadStoreIdentity(m_identity) || !m_store.Ensure() ||
        !m_store.ReadCalendar(account->calendarUrl, m_state) || !m_db.Commit()) {
        return StoreFailed();
    }
    // Before a first sync's download too, which links equal UIDs.
    return AdoptUntracked();
}

bool SyncSession::AdoptUntracked() {
    const std::string& identity = m_identity;
    return (m_db.Begin() && m_store.AdoptUntracked([&identity](int64_t id) { return ReminderUid(identity, id); }) &&
            m_db.Commit()) ||
           StoreFailed();
}

bool SyncSession::FetchCollectionState(SyncCalendarState& state) {
    DavReply reply = m_client.Send({"PROPFIND", m_calendar, CalendarsPropfind(), kXmlType, 0, {}, false});
    if (reply.status != 207) return FailReply(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "读取日历")));
    DavMultistatus answer;
    QString error;
    if (!ReadMultistatus(reply, answer, error)) return Fail(SyncFailure::Refused, error.toStdString());
    for (const DavResource& r : answer.responses) {
        if (!IsSameCollection(ResolveHref(reply.url, r.href), m_calendar)) continue;
        state.token = r.syncToken.toStdString();
        state.ctag = r.ctag.toStdString();
        return true;
    }
    return Fail(
        SyncFailure::Refused,
        SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器没有描述日历 %1")).arg(m_calendar.toString()).toStdString());
}

bool SyncSession::FirstSync() {
    // The token comes before the download: what changes meanwhile comes again next time.
    SyncCalendarState state;
    if (!FetchCollectionState(state)) return false;
    Progress(SyncText(QT_TRANSLATE_NOOP("SyncText", "第一次同步：下载日历")).toStdString());
    bool owed = false;  // a download of everything asks for nothing by name
    if (!LoadItems() || !FetchAndApply({}, true, owed)) return false;
    return SaveToken(QString::fromStdString(state.token), QString::fromStdString(state.ctag));
}
