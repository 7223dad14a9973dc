// SPDX-License-Identifier: MIT
// A calendar object of the server read through the calendar mapping (calendar/
// reminder_mapping.h), as a calendar file is: one VCALENDAR whose to-do and the moved
// occurrences of it share one UID.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/component_prints.h"
#include "calendar/reminder_mapping.h"

struct RemoteTodo {
    std::string uid;
    // Skipped: the task is no reminder (reading.skipReason says why: "cancelled", ...).
    ReminderReading reading;
    ComponentPrints prints;
};

enum class RemoteRead {
    Ok,
    NotTodo,  // an event, a journal, nothing: not ours to show, and left alone
    Bad,      // no UID, two UIDs, cut short, malformed: `error` says why in one line
};

// Whether calendar text holds a to-do at all; cheap, without parsing.
bool HoldsTodo(const std::string& ics);

// `now` decides the next occurrence of a repeating task.
RemoteRead ReadRemoteTodo(const std::string& ics, int32_t now, RemoteTodo& todo, std::string& error);
