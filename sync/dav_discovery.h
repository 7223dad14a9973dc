// SPDX-License-Identifier: MIT
// From a bare server address to the calendar that holds the reminders: the well-known
// address, the user's principal, the calendar home, its calendars; MKCALENDAR when needed.
// An address that is a calendar itself is that calendar. The password goes only where a
// redirect could take it (dav_url.h): hrefs to another host or port are refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <string>
#include <vector>

#include "sync/calendar_choice.h"

class DavClient;
struct DavReply;

struct DiscoveredCalendar {
    std::string name;
    std::string url;
    bool created = false;
    bool absent = false;  // not made, as asked: it would be made at `url`
    // Every calendar of the home (the scheduling inbox and outbox left out), or the one the
    // address is.
    std::vector<CalendarInfo> calendars;
};

// Why discovery failed: one line, and what the front end may offer the user.
struct DiscoveryFailure {
    QString text;
    bool unreachable = false;    // no answer at all (else the server refused or answered wrongly)
    QByteArray untrustedSha256;  // a certificate met that nobody vouches for, to be accepted by the user
    enum class Hint {
        None,
        NameACalendar,       // several calendars might hold the reminders: name one
        GiveTheCalendarUrl,  // several bear the name given: give the calendar's own address
    } hint = Hint::None;

    void Take(const DavReply& reply, const QString& doing);
};

// False with `failure`. Without `mayCreate` a calendar that would be made is only named
// (`absent`).
bool DiscoverCalendar(DavClient& client, const QUrl& server, const std::string& wanted, bool mayCreate,
                      DiscoveredCalendar& found, DiscoveryFailure& failure);

// Every calendar of the user's calendar home (the scheduling inbox and outbox left out).
bool DiscoverCalendars(DavClient& client, const QUrl& server, std::vector<CalendarInfo>& calendars,
                       DiscoveryFailure& failure);
