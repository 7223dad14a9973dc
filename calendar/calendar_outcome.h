// SPDX-License-Identifier: MIT
// What a transfer between a store and a calendar did, or why it did nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

enum class CalendarStatus {
    Ok,
    StoreFailed,  // the store could not be opened, read or written
    BadInput,     // the calendar could not be read, or is malformed
    WriteFailed,  // the calendar file could not be written
    Unavailable,  // the calendar support could not be loaded
};

struct CalendarOutcome {
    CalendarStatus status = CalendarStatus::Ok;
    std::string message;  // one line naming the cause, when not Ok
    int exported = 0;
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    // The imported items as they now stand in the store.
    int popUp = 0;       // will pop up
    int listedOnly = 0;  // pending without a pop-up (no alarm)
    int finished = 0;
    int skipped = 0;                            // items not imported, all reasons
    std::map<std::string, int> skippedBecause;  // reason -> items
    std::vector<std::string> warnings;          // one line each, for the user

    bool ok() const { return status == CalendarStatus::Ok; }
};
