// SPDX-License-Identifier: MIT
// Writing reminders as one iCalendar VCALENDAR, an entry at a time: a reminder imported
// from a calendar is written onto its last agreed copy (its UID, its other properties
// kept), any other as a VTODO of our own.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "calendar/own_calendars.h"
#include "calendar/reminder_mapping.h"
#include "data/notice.h"
#include "data/notice_db.h"

struct ExportEntry {
    sNotice notice;
    std::optional<RepeatSeries> repeat;
    std::string uid;
    std::optional<std::string> agreedCopy;  // what its calendar said when last imported
    SeriesStart seriesStart = SeriesStart::Kept;
};

// The text of a calendar as its pieces are made: Head(), then Zones() once every Entry()
// is made, then the entries in turn, then Tail(). The zones come first, each TZID once
// (the first met), as libical writes a calendar.
//
// `now` is the DTSTAMP. Every item carries X-TAVRO-AGREED for `storeIdentity` (when
// known), so that reading the file back into this store changes nothing that was not
// edited elsewhere. Text that RFC 5545 cannot carry (invalid UTF-8, control
// characters) is written as U+FFFD, and each such reminder is named in `warnings`.
class CalendarWriter {
public:
    CalendarWriter(std::string storeIdentity, int32_t now) : m_identity(std::move(storeIdentity)), m_now(now) {}

    static std::string Head();
    std::string Zones() const;
    std::string Entry(const ExportEntry& entry, std::vector<std::string>& warnings);
    static std::string Tail();

private:
    bool OntoCopy(const std::string& copy, const ReminderFields& fields, SeriesStart seriesStart, std::string& text);
    std::string Item(icalcomponent* item, const std::vector<icalcomponent*>& instances);
    void AddZones(const std::vector<icalcomponent*>& zones);

    std::string m_identity;
    int32_t m_now;
    std::set<std::string> m_tzids;         // the zones met
    std::vector<std::string> m_zoneTexts;  // in the order met
    OwnCalendars m_copies;                 // the agreed copies and series, their zones read once
};

// The whole calendar at once.
std::string WriteCalendar(const std::vector<ExportEntry>& entries, const std::string& storeIdentity, int32_t now,
                          std::vector<std::string>& warnings);
