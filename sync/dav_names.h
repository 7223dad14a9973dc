// SPDX-License-Identifier: MIT
// The XML namespaces of WebDAV, CalDAV and the calendar server's extensions, and the content
// types of the bodies we send.
#pragma once

#include <QByteArray>
#include <QString>

inline const QString kDav = QStringLiteral("DAV:");
inline const QString kCalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
inline const QString kCalServer = QStringLiteral("http://calendarserver.org/ns/");

inline const QByteArray kXmlType = "application/xml; charset=utf-8";
inline const QByteArray kCalendarType = "text/calendar; charset=utf-8";
