// SPDX-License-Identifier: MIT
// Writing reminders as one iCalendar VCALENDAR: a reminder imported from a calendar is
// written onto its last agreed copy (its UID, its other properties kept), any other as
// a VTODO of our own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// `now` is the DTSTAMP. Every item carries X-TAVRO-AGREED for `storeIdentity` (when
// known), so that reading the file back into this store changes nothing that was not
// edited elsewhere. Text that RFC 5545 cannot carry (invalid UTF-8, control
// characters) is written as U+FFFD, and each such reminder is named in `warnings`.
std::string WriteCalendar(const std::vector<ExportEntry>& entries, const std::string& storeIdentity, int32_t now,
                          std::vector<std::string>& warnings);
