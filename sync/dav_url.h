// SPDX-License-Identifier: MIT
// Where a WebDAV answer may send us: hrefs resolved against the request, kept inside
// the calendar, redirects only on the same host and never from https to http.
#pragma once

#include <QString>
#include <QUrl>
#include <string>

inline constexpr int kMaxDavRedirects = 5;

// An href of an answer (a path, or a whole URL) made absolute against `base`.
QUrl ResolveHref(const QUrl& base, const QString& href);

// Whether `a` and `b` name the same collection (same scheme, host and port, the same decoded
// path with or without its trailing slash).
bool IsSameCollection(const QUrl& a, const QUrl& b);
// Whether `url` is `collection` itself or a member below it (same scheme, host and port).
bool IsInsideCollection(const QUrl& collection, const QUrl& url);

enum class RedirectVerdict { Follow, OtherHost, Downgrade, TooMany, Invalid };
// `followed` redirects were followed before this one.
RedirectVerdict CheckRedirect(const QUrl& from, const QUrl& to, int followed);
QString RedirectRefusal(RedirectVerdict verdict, const QUrl& to);

// Empty when the password may go to `href`, which an answer from `from` names (a
// principal, a calendar home); else why not: the rule of redirects.
QString HrefRefusal(const QUrl& from, const QUrl& href);

bool IsLoopbackHost(const QString& host);
// Empty when the server URL may be used; else why not, in one line. Plain http goes
// only to this machine: anything else would send the password in the clear.
QString CheckServerUrl(const QUrl& url);

// The same for a published calendar, which is fetched without a password: http or https
// to any host.
QString CheckFeedUrl(const QUrl& url);

// The server address a user typed: with its scheme, without a password (refused), its
// user name (if any) taken out into `user`. False with one line in `error`.
bool ParseServerAddress(const std::string& text, QUrl& url, QString& user, QString& error);

// The same path with a trailing slash, as collections are named.
QUrl AsCollection(QUrl url);
