// SPDX-License-Identifier: MIT
#include "sync/followed_calendars.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <optional>

#include "calendar/ical_import.h"
#include "data/notice_db.h"
#include "data/notice_time.h"
#include "data/sync_store.h"
#include "sync/dav_bodies.h"
#include "sync/dav_client.h"
#include "sync/dav_discovery.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_names.h"
#include "sync/dav_url.h"
#include "sync/password_source.h"
#include "sync/sync_text.h"

namespace {

const auto Failed = FailedBefore<FollowedOutcome>;

std::string Said(const char* source) { return SyncText(source).toStdString(); }

QString Shown(const std::string& url) { return QUrl(QString::fromStdString(url)).toDisplayString(); }

// A published calendar's name for itself (X-WR-CALNAME), else its host.
std::string FeedName(const std::string& text, const QUrl& url) {
    static const QRegularExpression name(QStringLiteral("^X-WR-CALNAME(?:;[^:\\r\\n]*)?:(.*?)\\r?$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = name.match(QString::fromStdString(text.substr(0, 64 * 1024)));
    const QString found = m.hasMatch() ? m.captured(1).trimmed() : QString();
    return (found.isEmpty() ? url.host() : found).toStdString();
}

// One fetch of a published calendar: nothing when it answered 304.
struct Fetched {
    bool notModified = false;
    std::vector<CalendarItem> items;
    std::string text;
};

bool ReadItems(const std::string& text, const std::string& where, int32_t now, std::vector<CalendarItem>& items,
               std::string& error) {
    CalendarReading reading;
    CalendarError why;
    if (!ReadCalendar(text, now, reading, why)) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 的日历无法读取（第 %2 行：%3）"))
                    .arg(QString::fromStdString(where))
                    .arg(why.line)
                    .arg(QString::fromStdString(why.reason))
                    .toStdString();
        return false;
    }
    for (CalendarItem& item : reading.items) items.push_back(std::move(item));
    return true;
}

bool FetchFeed(FollowedSource& source, int32_t now, int timeoutMs, const std::atomic<bool>* stop, Fetched& fetched,
               std::string& error) {
    DavClient client({}, {}, timeoutMs);
    client.SetStop(stop);
    DavRequest get{"GET", QUrl(QString::fromStdString(source.url)), {}, {}, -1, {}, false};
    get.ifNoneMatch = QByteArray::fromStdString(source.etag);
    get.ifModifiedSince = QByteArray::fromStdString(source.lastModified);
    const DavReply reply = client.Send(get);
    if (reply.error.isEmpty() && reply.status == 304) {
        fetched.notModified = true;
        return true;
    }
    if (!reply.ok()) {
        error = DescribeFailure(reply, SyncText(QT_TRANSLATE_NOOP("SyncText", "取回 %1")).arg(Shown(source.url)))
                    .toStdString();
        return false;
    }
    fetched.text = reply.body.toStdString();
    if (!ReadItems(fetched.text, source.url, now, fetched.items, error)) return false;
    source.etag = reply.etag.toStdString();
    source.lastModified = reply.lastModified.toStdString();
    return true;
}

// One request whose answer must be a whole multistatus.
bool Ask(DavClient& client, const DavRequest& request, DavReply& reply, DavMultistatus& answer, std::string& error) {
    reply = client.Send(request);
    QString why;
    if (reply.status != 207) {
        error = DescribeFailure(reply, LookingAt(request.url)).toStdString();
        return false;
    }
    if (ParseMultistatus(reply.body, answer, why)) return true;
    error = why.toStdString();
    return false;
}

// The events of an account's calendar; nothing when its ctag (or sync token) has not moved.
bool FetchEvents(DavClient& client, FollowedSource& source, int32_t now, Fetched& fetched, std::string& error) {
    const QUrl url(QString::fromStdString(source.url));
    DavReply reply;
    DavMultistatus answer;
    if (!Ask(client, {"PROPFIND", url, CalendarsPropfind(), kXmlType, 0, {}, false}, reply, answer, error)) return false;
    std::string state;
    for (const DavResource& r : answer.responses) {
        if (IsSameCollection(ResolveHref(reply.url, r.href), url)) {
            state = (r.ctag + QLatin1Char('|') + r.syncToken).toStdString();
        }
    }
    if (state != "|" && state == source.etag) {
        fetched.notModified = true;
        return true;
    }
    if (!Ask(client, {"REPORT", url, EventQueryReport(), kXmlType, 1, {}, false}, reply, answer, error)) return false;
    for (const DavResource& r : answer.responses) {
        if (!r.hasCalendarData) continue;
        if (!ReadItems(r.calendarData.toStdString(), ResolveHref(reply.url, r.href).toString().toStdString(), now,
                       fetched.items, error)) {
            return false;
        }
    }
    source.etag = state;
    return true;
}

bool Merge(NoticeDb& db, FollowedSource& source, const Fetched& fetched, int32_t now, FollowedMergeCount& count,
           std::string& error) {
    FollowedStore store(db);
    source.checkedAt = now;
    if (!db.Begin() || !store.Ensure() ||
        (!fetched.notModified && !MergeFollowedItems(store, source.id, fetched.items, count)) ||
        !store.SaveRefresh(source) || !db.Commit()) {
        error = db.Error();
        db.Rollback();
        return false;
    }
    return true;
}

std::unique_ptr<NoticeDb> OpenStore(const std::string& path, std::string& error) { return NoticeDb::Open(path, error); }

bool FindSource(NoticeDb& db, FollowedKind kind, const std::string& what, std::optional<FollowedSource>& found,
                std::string& error) {
    std::vector<FollowedSource> sources;
    if (!FollowedStore(db).Sources(sources)) {
        error = db.Error();
        return false;
    }
    const std::string url = kind == FollowedKind::Subscription ? FeedAddress(what) : what;
    for (const FollowedSource& s : sources) {
        if (s.kind == kind && (s.url == url || s.url == what || s.name == what)) {
            found = s;
            return true;
        }
    }
    return true;
}

FollowedOutcome RemoveFollowed(const FollowedRequest& request, FollowedKind kind) {
    std::string error;
    auto db = OpenStore(request.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    std::optional<FollowedSource> found;
    if (!FindSource(*db, kind, request.what, found, error)) return Failed(SyncFailure::Store, error);
    if (!found) {
        return Failed(SyncFailure::Refused,
                      SyncText(kind == FollowedKind::Subscription ? QT_TRANSLATE_NOOP("SyncText", "没有订阅“%1”")
                                                                  : QT_TRANSLATE_NOOP("SyncText", "没有关注日历“%1”"))
                          .arg(QString::fromStdString(request.what))
                          .toStdString());
    }
    if (!db->Begin() || !FollowedStore(*db).RemoveSource(found->id) || !db->Commit()) {
        error = db->Error();
        db->Rollback();
        return Failed(SyncFailure::Store, error);
    }
    FollowedOutcome outcome;
    outcome.source = *found;
    return outcome;
}

struct AccountClient {
    std::optional<SyncAccount> account;
    std::unique_ptr<DavClient> client;
};

bool OpenAccount(NoticeDb& db, const FollowedRequest& request, AccountClient& open, SyncFailure& failure,
                 std::string& error) {
    if (!SyncStore(db).ReadAccount(open.account)) {
        failure = SyncFailure::Store;
        error = db.Error();
        return false;
    }
    if (!open.account) {
        failure = SyncFailure::NoAccount;
        error = Said(QT_TRANSLATE_NOOP("SyncText", "这个存储没有账户：请用 tavro account add 添加"));
        return false;
    }
    QString password;
    QString why;
    if (!ReadAccountPassword(open.account->passwordSource, open.account->user, open.account->url, password, why,
                             request.stop)) {
        failure = SyncFailure::Refused;
        error = why.toStdString();
        return false;
    }
    open.client = std::make_unique<DavClient>(QString::fromStdString(open.account->user), password, request.timeoutMs);
    open.client->SetPinnedCertificate(QByteArray::fromStdString(open.account->pinnedSha256));
    open.client->SetStop(request.stop);
    return true;
}

// Follows `calendar` of the account and takes its alarms at once, not at the next sync.
FollowedOutcome FollowAndFetch(NoticeDb& db, const FollowedRequest& request, const CalendarInfo& calendar) {
    std::string error;
    FollowedSource source;
    source.kind = FollowedKind::AccountCalendar;
    source.url = calendar.url;
    source.name = calendar.name;
    if (!db.Begin() || !FollowedStore(db).Ensure() || !FollowedStore(db).AddSource(source) || !db.Commit()) {
        error = db.Error();
        db.Rollback();
        return Failed(SyncFailure::Store, error);
    }
    AccountClient open;
    SyncFailure failure = SyncFailure::None;
    FollowedOutcome outcome;
    outcome.source = source;
    Fetched fetched;
    const int32_t now = NowSeconds32();
    if (!OpenAccount(db, request, open, failure, error) || !FetchEvents(*open.client, source, now, fetched, error) ||
        !Merge(db, source, fetched, now, outcome.merged, error)) {
        // Followed all the same: the next sync tries again.
        outcome.error = error;
    }
    return outcome;
}

}  // namespace

std::string FeedAddress(const std::string& typed) {
    QString text = QString::fromStdString(typed).trimmed();
    for (const char* scheme : {"webcal://", "webcals://"}) {
        if (text.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            text = QStringLiteral("https://") + text.mid(static_cast<qsizetype>(std::strlen(scheme)));
        }
    }
    return text.toStdString();
}

FollowedOutcome Subscribe(const FollowedRequest& request) {
    const std::string address = FeedAddress(request.what);
    QUrl url;
    QString user;
    QString why;
    // The rules of an account's address, but for plain http, which carries no password here.
    const bool parsed = ParseServerAddress(address, url, user, why);
    if (!parsed && (!url.password().isEmpty() || !url.isValid() || !CheckFeedUrl(url).isEmpty())) {
        return Failed(SyncFailure::Refused, why.toStdString());
    }
    if (!user.isEmpty()) {
        return Failed(SyncFailure::Refused,
                      Said(QT_TRANSLATE_NOOP("SyncText", "订阅地址中不能有用户名：发布的日历不需要登录")));
    }
    std::string error;
    auto db = OpenStore(request.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    FollowedSource source;
    source.kind = FollowedKind::Subscription;
    source.url = url.toString().toStdString();
    std::optional<FollowedSource> known;
    if (!FindSource(*db, FollowedKind::Subscription, source.url, known, error))
        return Failed(SyncFailure::Store, error);
    if (!known && !request.name.empty() && !FindSource(*db, FollowedKind::Subscription, request.name, known, error)) {
        return Failed(SyncFailure::Store, error);
    }
    if (known) {
        return Failed(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "已经订阅了“%1”（%2）"))
                                                .arg(QString::fromStdString(known->name), Shown(known->url))
                                                .toStdString());
    }
    const int32_t now = NowSeconds32();
    Fetched fetched;
    if (!FetchFeed(source, now, request.timeoutMs, request.stop, fetched, error)) {
        return Failed(SyncFailure::Refused, error);
    }
    source.name = request.name.empty() ? FeedName(fetched.text, url) : request.name;
    FollowedOutcome outcome;
    if (!db->Begin() || !FollowedStore(*db).Ensure() || !FollowedStore(*db).AddSource(source) || !db->Commit()) {
        error = db->Error();
        db->Rollback();
        return Failed(SyncFailure::Store, error);
    }
    if (!Merge(*db, source, fetched, now, outcome.merged, error)) return Failed(SyncFailure::Store, error);
    outcome.source = source;
    return outcome;
}

FollowedOutcome Unsubscribe(const FollowedRequest& request) {
    return RemoveFollowed(request, FollowedKind::Subscription);
}

FollowedOutcome Unfollow(const FollowedRequest& request) {
    return RemoveFollowed(request, FollowedKind::AccountCalendar);
}

AccountCalendarsOutcome ListAccountCalendars(const FollowedRequest& request) {
    AccountCalendarsOutcome outcome;
    auto db = OpenStore(request.dbPath, outcome.error);
    if (!db) {
        outcome.failure = SyncFailure::Store;
        return outcome;
    }
    AccountClient open;
    if (!OpenAccount(*db, request, open, outcome.failure, outcome.error)) return outcome;
    std::vector<CalendarInfo> calendars;
    DiscoveryFailure failure;
    if (!DiscoverCalendars(*open.client, QUrl(QString::fromStdString(open.account->url)), calendars, failure)) {
        outcome.failure = failure.unreachable ? SyncFailure::Unreachable : SyncFailure::Refused;
        outcome.error = failure.text.toStdString();
        return outcome;
    }
    std::vector<FollowedSource> sources;
    if (!FollowedStore(*db).Sources(sources)) {
        outcome.failure = SyncFailure::Store;
        outcome.error = db->Error();
        return outcome;
    }
    for (const CalendarInfo& c : calendars) {
        AccountCalendar entry{c,
                              IsSameCollection(QUrl(QString::fromStdString(c.url)),
                                               QUrl(QString::fromStdString(open.account->calendarUrl))),
                              false};
        for (const FollowedSource& s : sources) {
            entry.followed = entry.followed || (s.kind == FollowedKind::AccountCalendar && s.url == c.url);
        }
        outcome.calendars.push_back(entry);
    }
    return outcome;
}

FollowedOutcome Follow(const FollowedRequest& request) {
    const AccountCalendarsOutcome listed = ListAccountCalendars(request);
    if (!listed.ok()) return Failed(listed.failure, listed.error);
    std::vector<const AccountCalendar*> matches;
    for (const AccountCalendar& c : listed.calendars) {
        if (c.calendar.name == request.what || c.calendar.url == request.what) matches.push_back(&c);
    }
    if (matches.size() != 1) {
        QStringList names;
        for (const AccountCalendar* c : matches) names << QString::fromStdString(c->calendar.url);
        if (matches.empty()) {
            for (const AccountCalendar& c : listed.calendars) {
                if (c.calendar.holdsEvents)
                    names
                        << SyncText(QT_TRANSLATE_NOOP("SyncText", "“%1”")).arg(QString::fromStdString(c.calendar.name));
            }
        }
        return Failed(
            SyncFailure::Refused,
            SyncText(matches.empty() ? QT_TRANSLATE_NOOP("SyncText", "账户中没有日历“%1”（有：%2）")
                                     : QT_TRANSLATE_NOOP("SyncText", "有几个日历都叫“%1”（%2）"))
                .arg(QString::fromStdString(request.what), names.join(SyncText(QT_TRANSLATE_NOOP("SyncText", "、"))))
                .toStdString());
    }
    const AccountCalendar& chosen = *matches.front();
    if (!chosen.calendar.holdsEvents) {
        return Failed(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "日历“%1”不存放日程"))
                                                .arg(QString::fromStdString(chosen.calendar.name))
                                                .toStdString());
    }
    if (chosen.followed) {
        return Failed(SyncFailure::Refused, SyncText(QT_TRANSLATE_NOOP("SyncText", "已经关注了日历“%1”"))
                                                .arg(QString::fromStdString(chosen.calendar.name))
                                                .toStdString());
    }
    std::string error;
    auto db = OpenStore(request.dbPath, error);
    if (!db) return Failed(SyncFailure::Store, error);
    return FollowAndFetch(*db, request, chosen.calendar);
}

FollowedOutcome SetFollowedCalendars(const FollowedRequest& request, const std::vector<CalendarInfo>& follow) {
    std::string error;
    auto db = OpenStore(request.dbPath, error);
    std::vector<FollowedSource> sources;
    if (!db || !FollowedStore(*db).Sources(sources)) return Failed(SyncFailure::Store, db ? db->Error() : error);
    FollowedOutcome outcome;
    for (const FollowedSource& s : sources) {
        const bool kept =
            std::any_of(follow.begin(), follow.end(), [&](const CalendarInfo& c) { return c.url == s.url; });
        if (s.kind != FollowedKind::AccountCalendar || kept) continue;
        if (!db->Begin() || !FollowedStore(*db).RemoveSource(s.id) || !db->Commit()) {
            error = db->Error();
            db->Rollback();
            return Failed(SyncFailure::Store, error);
        }
    }
    for (const CalendarInfo& c : follow) {
        const bool known = std::any_of(sources.begin(), sources.end(), [&](const FollowedSource& s) {
            return s.kind == FollowedKind::AccountCalendar && s.url == c.url;
        });
        if (known) continue;
        const FollowedOutcome one = FollowAndFetch(*db, request, c);
        if (!one.ok()) return one;
        outcome.merged.added += one.merged.added;
        if (!one.error.empty()) outcome.error = one.error;
    }
    return outcome;
}

FollowedReport RefreshFollowed(NoticeDb& db, DavClient* account, int32_t now, int timeoutMs,
                               const std::atomic<bool>* stop) {
    FollowedReport report;
    std::vector<FollowedSource> sources;
    if (!FollowedStore(db).Sources(sources)) {
        report.failures.push_back(db.Error());
        return report;
    }
    for (FollowedSource& source : sources) {
        if (stop != nullptr && *stop) break;
        if (source.kind == FollowedKind::AccountCalendar && account == nullptr) continue;
        ++report.checked;
        Fetched fetched;
        std::string error;
        const bool got = source.kind == FollowedKind::Subscription
                             ? FetchFeed(source, now, timeoutMs, stop, fetched, error)
                             : FetchEvents(*account, source, now, fetched, error);
        source.error = got ? std::string() : error;
        if (got && fetched.notModified) ++report.notModified;
        if (!got) fetched.notModified = true;  // only the error and the time are kept
        std::string stored;
        if (!Merge(db, source, fetched, now, report.merged, stored)) error = stored;
        if (!error.empty()) {
            report.failures.push_back(SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：%2"))
                                          .arg(QString::fromStdString(source.name), QString::fromStdString(error))
                                          .toStdString());
        }
    }
    return report;
}

bool DropAccountCalendars(NoticeDb& db) {
    std::vector<FollowedSource> sources;
    if (!FollowedStore(db).Sources(sources)) return false;
    for (const FollowedSource& s : sources) {
        if (s.kind == FollowedKind::AccountCalendar && !FollowedStore(db).RemoveSource(s.id)) return false;
    }
    return true;
}
