// SPDX-License-Identifier: MIT
#include "sync/dav_discovery.h"

#include <QCryptographicHash>
#include <QStringList>
#include <optional>
#include <set>

#include "sync/dav_bodies.h"
#include "sync/dav_client.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_names.h"
#include "sync/dav_url.h"
#include "sync/sync_text.h"

void DiscoveryFailure::Take(const DavReply& reply, const QString& doing) {
    text = DescribeFailure(reply, doing);
    unreachable = reply.status == 0 && !reply.redirectRefused;
    untrustedSha256 = reply.untrustedSha256;
}

namespace {

struct Answer {
    DavReply reply;
    DavMultistatus status;
};

bool Propfind(DavClient& client, const QUrl& url, int depth, const QByteArray& body, Answer& answer,
              DiscoveryFailure& failure) {
    answer.reply = client.Send({"PROPFIND", url, body, kXmlType, depth, {}, false});
    if (answer.reply.status != 207) {
        failure.Take(answer.reply, LookingAt(url));
        return false;
    }
    if (ParseMultistatus(answer.reply.body, answer.status, failure.text)) return true;
    failure.text = SyncText(QT_TRANSLATE_NOOP("SyncText", "%1：%2")).arg(LookingAt(url), failure.text);
    return false;
}

// The response about `url` itself.
const DavResource* Itself(const Answer& answer) {
    for (const DavResource& r : answer.status.responses) {
        if (IsSameCollection(ResolveHref(answer.reply.url, r.href), answer.reply.url)) return &r;
    }
    return answer.status.responses.size() == 1 ? &answer.status.responses.front() : nullptr;
}

// The first href-valued property `field` in the answer, made absolute; the password goes
// there only when a redirect could take it there.
bool FollowHref(const Answer& answer, QString DavResource::*field, QUrl& href, DiscoveryFailure& failure) {
    href = QUrl();
    for (const DavResource& r : answer.status.responses) {
        if ((r.*field).isEmpty()) continue;
        href = ResolveHref(answer.reply.url, r.*field);
        failure.text = HrefRefusal(answer.reply.url, href);
        return failure.text.isEmpty();
    }
    return true;
}

std::string NameOf(const DavResource& r, const QUrl& url) {
    if (!r.displayName.isEmpty()) return r.displayName.toStdString();
    // Empty parts are skipped, so a trailing slash does no harm: "/cal/work/" gives "work".
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? std::string() : parts.last().toStdString();
}

CalendarInfo InfoOf(const DavResource& r, const QUrl& url) {
    return {url.toString().toStdString(), NameOf(r, url),
            !r.hasComponentSet || r.components.contains(QLatin1String("VTODO")),
            !r.hasComponentSet || r.components.contains(QLatin1String("VEVENT"))};
}

// Where discovery starts: the address itself, a calendar (`calendar`) or a principal.
struct Start {
    QUrl principal;
    std::optional<CalendarInfo> calendar;
};

// A status that says "nothing of CalDAV here" rather than "not you" or "not now".
bool NoDavHere(const DavReply& reply) {
    return reply.error.isEmpty() &&
           (reply.status == 404 || reply.status == 405 || (reply.status / 100 == 2 && reply.status != 207));
}

bool FindStart(DavClient& client, const QUrl& server, Start& start, DiscoveryFailure& failure) {
    // The well-known address first: a bare server address answers there (RFC 6764).
    QUrl wellKnown = server;
    wellKnown.setPath(QStringLiteral("/.well-known/caldav"));
    const bool bare = server.path().isEmpty() || server.path() == QLatin1String("/");
    const std::vector<QUrl> tries = bare ? std::vector<QUrl>{wellKnown, server} : std::vector<QUrl>{server, wellKnown};
    DiscoveryFailure first;
    bool nothingHere = true;
    for (const QUrl& url : tries) {
        Answer answer;
        DiscoveryFailure why;
        if (Propfind(client, url, 0, PrincipalPropfind(), answer, why)) {
            nothingHere = false;
            const DavResource* itself = url == server ? Itself(answer) : nullptr;
            if (itself != nullptr && itself->isCalendar && !itself->isScheduling) {
                start.calendar = InfoOf(*itself, AsCollection(answer.reply.url));
                return true;
            }
            if (!FollowHref(answer, &DavResource::principalHref, start.principal, why)) {
                failure = why;
                return false;
            }
            if (start.principal.isValid() && !start.principal.isEmpty()) return true;
            why.text = SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 没有给出当前用户（current-user-principal）"))
                           .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        } else {
            nothingHere = nothingHere && NoDavHere(answer.reply);
        }
        if (first.text.isEmpty()) first = why;
        // Refused credentials, a refused redirect or certificate, no answer: no better elsewhere.
        const DavReply& r = answer.reply;
        if (r.status == 401 || r.status == 0) break;
    }
    failure = first;
    if (nothingHere) {
        // A web server's root before a CalDAV server at a sub-path (a reverse proxy).
        QUrl example = AsCollection(server);
        example.setPath(example.path() + QStringLiteral("dav/"));
        failure.text =
            SyncText(QT_TRANSLATE_NOOP("SyncText", "%1 上没有 CalDAV 服务器：请给出 CalDAV 服务器本身的地址，例如 %2"))
                .arg(server.toDisplayString(QUrl::RemoveUserInfo), example.toDisplayString(QUrl::RemoveUserInfo));
    }
    return false;
}

struct Home {
    QUrl url;
    std::set<QString> scheduling;  // the inbox and outbox, by HrefPathKey
};

QString Key(const QUrl& url) { return AsCollection(url).path(QUrl::FullyDecoded); }

bool FindHome(DavClient& client, const QUrl& principal, Home& home, DiscoveryFailure& failure) {
    Answer answer;
    if (!Propfind(client, principal, 0, HomeSetPropfind(), answer, failure)) return false;
    QUrl href;
    if (!FollowHref(answer, &DavResource::homeSetHref, href, failure)) return false;
    if (href.isEmpty() || !href.isValid()) {
        failure.text =
            SyncText(
                QT_TRANSLATE_NOOP(
                    "SyncText",
                    "服务器没有给出这个用户的日历主目录（calendar-home-set，于 %1）：这是 CalDAV 服务器的地址吗？"))
                .arg(principal.toDisplayString(QUrl::RemoveUserInfo));
        return false;
    }
    home.url = AsCollection(href);
    // RFC 6638: the scheduling inbox and outbox hold invitations, not the user's calendars,
    // though some servers (DAViCal) type them as plain calendars.
    for (const DavResource& r : answer.status.responses) {
        for (const QString& box : {r.inboxHref, r.outboxHref}) {
            if (!box.isEmpty()) home.scheduling.insert(Key(ResolveHref(answer.reply.url, box)));
        }
    }
    return true;
}

bool ListCalendars(DavClient& client, const Home& home, std::vector<CalendarInfo>& calendars,
                   DiscoveryFailure& failure) {
    Answer answer;
    if (!Propfind(client, home.url, 1, CalendarsPropfind(), answer, failure)) return false;
    calendars.clear();
    for (const DavResource& r : answer.status.responses) {
        if (!r.isCalendar || r.isScheduling) continue;
        const QUrl url = AsCollection(ResolveHref(answer.reply.url, r.href));
        // No calendar outside the home is followed.
        if (!IsInsideCollection(answer.reply.url, url) || home.scheduling.count(Key(url)) > 0) continue;
        calendars.push_back(InfoOf(r, url));
    }
    return true;
}

// The new calendar's last path segment: the name's ASCII letters and digits, words joined by
// '-'. A name with other letters (工作, Küche) would lose what tells it from another name of
// that script, so a short hash of the whole name follows.
QString Slug(const std::string& name) {
    const QString text = QString::fromStdString(name);
    QString slug;
    bool lossy = false;
    for (QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            slug += c.toLower();
            continue;
        }
        lossy = lossy || c.isLetterOrNumber() || c.isMark() || c.isSymbol();
        if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-'))) slug += QLatin1Char('-');
    }
    while (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
    if (lossy) {
        const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(8);
        slug += (slug.isEmpty() ? QString() : QStringLiteral("-")) + QString::fromLatin1(hash);
    }
    return slug.isEmpty() ? QStringLiteral("tavro") : slug;
}

QString Listed(const std::vector<CalendarInfo>& calendars, const std::vector<size_t>& which, bool urls) {
    QStringList items;
    for (size_t i : which) {
        items << (urls
                      ? QString::fromStdString(calendars[i].url)
                      : SyncText(QT_TRANSLATE_NOOP("SyncText", "“%1”")).arg(QString::fromStdString(calendars[i].name)));
    }
    return items.join(SyncText(QT_TRANSLATE_NOOP("SyncText", "、")));
}

bool Choose(const std::vector<CalendarInfo>& calendars, const std::string& wanted, CalendarChoice& choice,
            DiscoveryFailure& failure) {
    choice = ChooseCalendar(calendars, wanted);
    if (choice.kind == CalendarChoice::SeveralHoldTodos) {
        failure.text = SyncText(QT_TRANSLATE_NOOP("SyncText", "有几个日历可以存放待办事项（%1）"))
                           .arg(Listed(calendars, choice.candidates, false));
        failure.hint = DiscoveryFailure::Hint::NameACalendar;
        return false;
    }
    if (choice.kind == CalendarChoice::SeveralNamed) {
        failure.text = SyncText(QT_TRANSLATE_NOOP("SyncText", "有几个日历都叫“%1”（%2）"))
                           .arg(QString::fromStdString(choice.name), Listed(calendars, choice.candidates, true));
        failure.hint = DiscoveryFailure::Hint::GiveTheCalendarUrl;
        return false;
    }
    return true;
}

bool FindHomeCalendars(DavClient& client, const Start& start, Home& home, std::vector<CalendarInfo>& calendars,
                       DiscoveryFailure& failure) {
    return FindHome(client, start.principal, home, failure) && ListCalendars(client, home, calendars, failure);
}

}  // namespace

bool DiscoverCalendar(DavClient& client, const QUrl& server, const std::string& wanted, bool mayCreate,
                      DiscoveredCalendar& found, DiscoveryFailure& failure) {
    Start start;
    if (!FindStart(client, server, start, failure)) return false;
    if (start.calendar) {
        // The address given is the calendar: another user's shared one, say, outside our home.
        if (!wanted.empty() && wanted != start.calendar->name) {
            failure.text = SyncText(QT_TRANSLATE_NOOP("SyncText", "地址 %1 是日历“%2”本身，不是“%3”"))
                               .arg(QString::fromStdString(start.calendar->url),
                                    QString::fromStdString(start.calendar->name), QString::fromStdString(wanted));
            return false;
        }
        found = {start.calendar->name, start.calendar->url, false, false, {*start.calendar}};
        return true;
    }
    Home home;
    std::vector<CalendarInfo> calendars;
    CalendarChoice choice;
    if (!FindHomeCalendars(client, start, home, calendars, failure) || !Choose(calendars, wanted, choice, failure)) {
        return false;
    }
    if (choice.kind == CalendarChoice::Use) {
        found = {calendars[choice.index].name, calendars[choice.index].url, false, false, calendars};
        return true;
    }
    QUrl url = home.url;
    url.setPath(home.url.path() + Slug(choice.name) + QLatin1Char('/'));
    if (!mayCreate) {
        found = {choice.name, url.toString().toStdString(), false, true, calendars};
        return true;
    }
    const DavReply made =
        client.Send({"MKCALENDAR", url, MakeTodoCalendar(QString::fromStdString(choice.name)), kXmlType, -1, {}, false});
    if (made.status != 201) {
        failure.Take(made,
                     SyncText(QT_TRANSLATE_NOOP("SyncText", "创建日历“%1”")).arg(QString::fromStdString(choice.name)));
        return false;
    }
    found = {choice.name, url.toString().toStdString(), true, false, calendars};
    return true;
}

bool DiscoverCalendars(DavClient& client, const QUrl& server, std::vector<CalendarInfo>& calendars,
                       DiscoveryFailure& failure) {
    Start start;
    if (!FindStart(client, server, start, failure)) return false;
    if (start.calendar) {
        calendars = {*start.calendar};
        return true;
    }
    Home home;
    return FindHomeCalendars(client, start, home, calendars, failure);
}
