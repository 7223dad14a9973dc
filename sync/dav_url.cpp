// SPDX-License-Identifier: MIT
#include "sync/dav_url.h"

#include <QHostAddress>

namespace {

int PortOf(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

bool SameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

QString DecodedPath(const QUrl& url) { return url.path(QUrl::FullyDecoded); }
}  // namespace

QUrl ResolveHref(const QUrl& base, const QString& href) { return base.resolved(QUrl(href)); }

bool IsSameCollection(const QUrl& a, const QUrl& b) {
    return SameOrigin(a, b) && DecodedPath(AsCollection(a)) == DecodedPath(AsCollection(b));
}

bool IsInsideCollection(const QUrl& collection, const QUrl& url) {
    if (!url.isValid() || !SameOrigin(collection, url)) return false;
    const QString root = DecodedPath(AsCollection(collection));
    const QString path = DecodedPath(url);
    if (path.contains(QLatin1String("/../")) || path.endsWith(QLatin1String("/.."))) return false;
    return path.startsWith(root);
}

RedirectVerdict CheckRedirect(const QUrl& from, const QUrl& to, int followed) {
    if (followed >= kMaxDavRedirects) return RedirectVerdict::TooMany;
    if (!to.isValid() || (to.scheme() != QLatin1String("http") && to.scheme() != QLatin1String("https"))) {
        return RedirectVerdict::Invalid;
    }
    if (from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http")) {
        return RedirectVerdict::Downgrade;
    }
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0) return RedirectVerdict::OtherHost;
    // Another port of the host is another service, which must not get the password; only
    // an upgrade from http to https may move to the port of its own.
    const bool upgrade = from.scheme() == QLatin1String("http") && to.scheme() == QLatin1String("https");
    if (!upgrade && PortOf(from) != PortOf(to)) return RedirectVerdict::OtherHost;
    return RedirectVerdict::Follow;
}

QString RedirectRefusal(RedirectVerdict verdict, const QUrl& to) {
    const QString where = to.toDisplayString(QUrl::RemoveUserInfo);
    switch (verdict) {
    case RedirectVerdict::Follow: return {};
    case RedirectVerdict::OtherHost: return QStringLiteral("the server redirects to another host (%1)").arg(where);
    case RedirectVerdict::Downgrade: return QStringLiteral("the server redirects from https to http (%1)").arg(where);
    case RedirectVerdict::TooMany: return QStringLiteral("the server redirects in a loop");
    case RedirectVerdict::Invalid: return QStringLiteral("the server redirects to an unusable address");
    }
    return {};
}

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString CheckServerUrl(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return QStringLiteral("not a server address: %1").arg(url.toString());
    if (url.scheme() == QLatin1String("https")) return {};
    if (url.scheme() == QLatin1String("http")) {
        if (IsLoopbackHost(url.host())) return {};
        return QStringLiteral("plain http is used only on this machine; use https://%1").arg(url.host());
    }
    return QStringLiteral("not an http or https address: %1").arg(url.toString());
}

QUrl AsCollection(QUrl url) {
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}
