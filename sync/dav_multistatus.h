// SPDX-License-Identifier: MIT
// WebDAV multistatus answers (RFC 4918, 4791, 6578, 6638) read into plain values.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// A larger property is refused rather than held: no calendar object comes near it.
inline constexpr qsizetype kMaxDavPropertyBytes = 4 * 1024 * 1024;

struct DavResource {
    QString href;    // as the server wrote it
    int status = 0;  // the response's own status (404 for a removed member), else 200
    QString etag;
    QByteArray calendarData;
    bool hasCalendarData = false;
    bool calendarDataTooLarge = false;  // over kMaxDavPropertyBytes: left out, the rest read
    // It held a control character XML cannot carry (a server that sends U+0007 raw): its
    // data is not taken, the other responses are.
    bool unreadableCharacters = false;
    QString displayName;
    QString ctag;
    QString syncToken;
    bool isCollection = false;
    bool isCalendar = false;
    bool isScheduling = false;  // an RFC 6638 schedule-inbox or schedule-outbox
    bool hasComponentSet = false;
    QStringList components;  // supported-calendar-component-set
    QString principalHref;   // current-user-principal
    QString homeSetHref;     // calendar-home-set
    QString inboxHref;       // schedule-inbox-URL
    QString outboxHref;      // schedule-outbox-URL
};

struct DavMultistatus {
    std::vector<DavResource> responses;
    QString syncToken;  // RFC 6578: the collection's new token
};

class QIODevice;

// False with a one-line `error` when `xml` is not a whole multistatus.
bool ParseMultistatus(const QByteArray& xml, DavMultistatus& out, QString& error);
// The same, read from `marked` as it comes (a chunk at a time through MarkControlCharacters).
bool ParseMultistatus(QIODevice* marked, DavMultistatus& out, QString& error);
// Puts a mark in the place of each control character XML cannot carry; true when any was.
bool MarkControlCharacters(QByteArray& chunk);
