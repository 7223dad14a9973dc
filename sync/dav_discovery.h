// SPDX-License-Identifier: MIT
// From a bare server address to the calendar that holds the reminders: the well-known
// address, the user's principal, the calendar home, its calendars; MKCALENDAR when needed.
#pragma once

#include <QString>
#include <QUrl>
#include <string>
#include <vector>

#include "sync/calendar_choice.h"

class DavClient;

struct DiscoveredCalendar {
    std::string name;
    std::string url;
    bool created = false;
    bool absent = false;  // not made, as asked: it would be made at `url`
};

// False with one line in `error`. Without `mayCreate` a calendar that would be made is
// only named (`absent`).
bool DiscoverCalendar(DavClient& client, const QUrl& server, const std::string& wanted, bool mayCreate,
                      DiscoveredCalendar& found, QString& error);

// The calendars of the home collection at `home`.
bool ListCalendars(DavClient& client, const QUrl& home, std::vector<CalendarInfo>& calendars, QString& error);
