// SPDX-License-Identifier: MIT
// Calendar text into libical's components, always through our own line scan.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <libical/ical.h>

#include "calendar/ical_lines.h"

struct IcalComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

// Each top-level component of the scanned lines, fed to the parser one unfolded line at
// a time: its own line reader slows with the square of a line's length.
std::vector<IcalComponentPtr> ParseScannedLines(const std::vector<ContentLine>& lines);

// The one component of `lines` (a BEGIN to its END), or null.
IcalComponentPtr ParseComponentLines(const std::vector<ContentLine>& lines);

// The first VCALENDAR of text we wrote ourselves (a kept copy, a series); null when it
// cannot be read.
IcalComponentPtr ParseOwnCalendarText(std::string_view text);
