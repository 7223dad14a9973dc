// SPDX-License-Identifier: MIT
#include "sync/dav_url.h"

#include <QHostAddress>

#include "sync/sync_text.h"

namespace {

// Judges which URLs may be used, with free functions over QUrl that share no state. The
// containment and same-collection tests first compare scheme, host and port, then the fully
// decoded paths, with AsCollection supplying the closing slash. CheckRedirect returns a verdict
// that RedirectRefusal turns into one line of text. A port left out counts as 443 for https and 80
// otherwise, so an https URL without a port matches one that names 443.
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
    // The closing slash keeps look-alike names out: with the root /cal/, the path /cal/a.ics is
    // inside, but /calendar/a.ics is not.
    const QString root = DecodedPath(AsCollection(collection));
    const QString path = DecodedPath(url);
    // Looked for after decoding, so %2e%2e is caught as well: /cal/../x starts with /cal/ yet
    // names something above it.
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
    case RedirectVerdict::OtherHost:
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器重定向到另一台主机（%1）")).arg(where);
    case RedirectVerdict::Downgrade:
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器从 https 重定向到 http（%1）")).arg(where);
    case RedirectVerdict::TooMany: return SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器的重定向兜圈子"));
    case RedirectVerdict::Invalid: return SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器重定向到一个无法使用的地址"));
    }
    return {};
}

QString HrefRefusal(const QUrl& from, const QUrl& href) {
    if (CheckRedirect(from, href, 0) == RedirectVerdict::Follow) return {};
    return SyncText(QT_TRANSLATE_NOOP("SyncText", "服务器指向另一台主机或另一个端口上的 %1；密码只发往 %2"))
        .arg(href.toDisplayString(QUrl::RemoveUserInfo),
             from.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                 .toDisplayString());
}

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses literal addresses and looks up no names, so a host name other than
    // localhost ends as a null address.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString CheckServerUrl(const QUrl& url) {
    const QString shown = url.toDisplayString(QUrl::RemovePassword);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "“%1”不是 http 或 https 地址")).arg(shown);
    }
    if (!url.isValid() || url.host().isEmpty()) {
        return SyncText(QT_TRANSLATE_NOOP("SyncText", "“%1”中没有主机名")).arg(shown);
    }
    if (url.scheme() == QLatin1String("https") || IsLoopbackHost(url.host())) return {};
    return SyncText(QT_TRANSLATE_NOOP("SyncText", "明文 http 只用于本机；请使用 https://%1")).arg(url.host());
}

QString CheckFeedUrl(const QUrl& url) {
    const QString refusal = CheckServerUrl(url);
    return url.scheme() == QLatin1String("http") && !url.host().isEmpty() ? QString() : refusal;
}

bool ParseServerAddress(const std::string& text, QUrl& url, QString& user, QString& error) {
    const QString given = QString::fromStdString(text).trimmed();
    if (given.isEmpty()) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "没有给出服务器地址"));
        return false;
    }
    // "dav.example.org" and "localhost:5232" would parse as a path and as a scheme.
    if (!given.contains(QLatin1String("://"))) {
        error = SyncText(QT_TRANSLATE_NOOP("SyncText", "“%1”不是服务器地址：前面缺少 https://（本机也可用 http://）"))
                    .arg(given);
        return false;
    }
    url = QUrl(given, QUrl::StrictMode);
    if (!url.password().isEmpty()) {
        // An address is kept and shown; a password must be neither, and one typed into a
        // command line is already in the shell's history.
        error = SyncText(QT_TRANSLATE_NOOP(
                             "SyncText",
                             "地址中含有密码：请给出不含密码的地址（%1），密码另行输入；地址会被保存和显示，密码不会"))
                    .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return false;
    }
    user = url.userName();
    url.setUserInfo({});
    error = CheckServerUrl(url);
    return error.isEmpty();
}

QUrl AsCollection(QUrl url) {
    QString path = url.path();
    // An empty path becomes "/", and a path that already ends in a slash is kept, so calling this
    // twice changes nothing more.
    if (!path.endsWith(QLatin1Char('/'))) url.setPath(path + QLatin1Char('/'));
    return url;
}
