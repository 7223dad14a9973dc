// SPDX-License-Identifier: MIT
// The XML bodies of the requests the sync makes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray PrincipalPropfind();  // current-user-principal, and what the address itself is
QByteArray HomeSetPropfind();    // calendar-home-set and the scheduling inbox and outbox
QByteArray CalendarsPropfind();  // each calendar's name, type, components, ctag and token
QByteArray EtagPropfind();       // each member's ETag
QByteArray SyncCollectionReport(const QString& token);
QByteArray TodoQueryReport();   // every VTODO with its data, in one answer
QByteArray EventQueryReport();  // every VEVENT with its data
QByteArray MultigetReport(const QStringList& hrefs);
QByteArray MakeTodoCalendar(const QString& name);
