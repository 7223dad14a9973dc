// SPDX-License-Identifier: MIT
#include "sync/dav_discovery.h"

#include <QCryptographicHash>

#include "sync/dav_bodies.h"
#include "sync/dav_client.h"
#include "sync/dav_multistatus.h"
#include "sync/dav_url.h"

namespace {

const QByteArray kXml = "application/xml; charset=utf-8";

bool Propfind(DavClient& client, const QUrl& url, int depth, const QByteArray& body, DavMultistatus& answer,
              QUrl& answeredAt, QString& error) {
    DavReply reply = client.Send({"PROPFIND", url, body, kXml, depth, {}, false});
    if (reply.status != 207) {
        error = DescribeFailure(reply, QStringLiteral("looking at ") + url.toDisplayString(QUrl::RemoveUserInfo));
        return false;
    }
    answeredAt = reply.url;
    return ReadMultistatus(reply, answer, error);
}

// The first href-valued property `pick` finds in the answer, made absolute.
QUrl FirstHref(const DavMultistatus& answer, const QUrl& base, QString DavResource::*field) {
    for (const DavResource& r : answer.responses) {
        if (!(r.*field).isEmpty()) return ResolveHref(base, r.*field);
    }
    return {};
}

bool FindPrincipal(DavClient& client, const QUrl& server, QUrl& principal, QString& error) {
    // The well-known address first: a bare server address answers there (RFC 6764).
    QUrl wellKnown = server;
    wellKnown.setPath(QStringLiteral("/.well-known/caldav"));
    const bool bare = server.path().isEmpty() || server.path() == QLatin1String("/");
    std::vector<QUrl> tries = bare ? std::vector<QUrl>{wellKnown, server} : std::vector<QUrl>{server, wellKnown};
    QString firstError;
    for (const QUrl& url : tries) {
        DavMultistatus answer;
        QUrl at;
        QString why;
        if (Propfind(client, url, 0, PrincipalPropfind(), answer, at, why)) {
            principal = FirstHref(answer, at, &DavResource::principalHref);
            if (principal.isValid() && !principal.isEmpty()) return true;
            why = QStringLiteral("%1 names no current-user-principal").arg(url.toDisplayString(QUrl::RemoveUserInfo));
        }
        if (firstError.isEmpty()) firstError = why;
        // Refused credentials or a refused redirect will not get better elsewhere.
        if (why.contains(QLatin1String("(401)")) || why.contains(QLatin1String("redirect"))) break;
    }
    error = firstError;
    return false;
}

std::string NameOf(const DavResource& r, const QUrl& url) {
    if (!r.displayName.isEmpty()) return r.displayName.toStdString();
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? std::string() : parts.last().toStdString();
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

}  // namespace

bool ListCalendars(DavClient& client, const QUrl& home, std::vector<CalendarInfo>& calendars, QString& error) {
    DavMultistatus answer;
    QUrl at;
    if (!Propfind(client, home, 1, CalendarsPropfind(), answer, at, error)) return false;
    calendars.clear();
    for (const DavResource& r : answer.responses) {
        if (!r.isCalendar) continue;
        const QUrl url = AsCollection(ResolveHref(at, r.href));
        if (!IsInsideCollection(at, url)) continue;  // no calendar outside the home is followed
        calendars.push_back({url.toString().toStdString(), NameOf(r, url),
                             !r.hasComponentSet || r.components.contains(QLatin1String("VTODO"))});
    }
    return true;
}

bool DiscoverCalendar(DavClient& client, const QUrl& server, const std::string& wanted, bool mayCreate,
                      DiscoveredCalendar& found, QString& error) {
    QUrl principal;
    if (!FindPrincipal(client, server, principal, error)) return false;
    DavMultistatus answer;
    QUrl at;
    if (!Propfind(client, principal, 0, HomeSetPropfind(), answer, at, error)) return false;
    const QUrl home = AsCollection(FirstHref(answer, at, &DavResource::homeSetHref));
    if (home.isEmpty() || !home.isValid()) {
        error = QStringLiteral("the server names no calendar home for this user");
        return false;
    }
    std::vector<CalendarInfo> calendars;
    if (!ListCalendars(client, home, calendars, error)) return false;
    const CalendarChoice choice = ChooseCalendar(calendars, wanted);
    if (choice.kind == CalendarChoice::Ambiguous) {
        error = QString::fromStdString(choice.error);
        return false;
    }
    if (choice.kind == CalendarChoice::Use) {
        found = {calendars[choice.index].name, calendars[choice.index].url, false, false};
        return true;
    }
    QUrl url = home;
    url.setPath(home.path() + Slug(choice.name) + QLatin1Char('/'));
    if (!mayCreate) {
        found = {choice.name, url.toString().toStdString(), false, true};
        return true;
    }
    const DavReply made =
        client.Send({"MKCALENDAR", url, MakeTodoCalendar(QString::fromStdString(choice.name)), kXml, -1, {}, false});
    if (made.status != 201) {
        error = DescribeFailure(
            made, QStringLiteral("creating the calendar \"%1\"").arg(QString::fromStdString(choice.name)));
        return false;
    }
    found = {choice.name, url.toString().toStdString(), true, false};
    return true;
}
