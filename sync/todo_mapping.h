// SPDX-License-Identifier: MIT
// One reminder as one calendar object on the server: a VCALENDAR with one VTODO. DUE
// in UTC, X-TAVRO-INTERVAL, one display alarm at DUE. An edit is applied to the last
// agreed copy, so whatever we do not own (RRULE, DESCRIPTION, other alarms, X-
// properties) goes back to the server as it came.
//
// Behind an interface so that the calendar import's own mapping can take its place.
#pragma once

#include <cstdint>
#include <string>

#include "sync/todo_fields.h"

struct TodoObject {
    std::string uid;
    TodoFields fields;
};

enum class TodoRead {
    Ok,
    NotTodo,  // an event or a journal: not ours to show, and left alone
    Bad,      // no UID, two UIDs, unreadable: `error` says why in one line
};

class TodoMapping {
public:
    virtual ~TodoMapping() = default;
    virtual TodoRead Read(const std::string& ics, TodoObject& todo, std::string& error) const = 0;
    // A new object; `now` stamps it.
    virtual std::string Create(const std::string& uid, const TodoFields& fields, int32_t now) const = 0;
    // `agreed` with the `changed` fields set from `fields` and the rest byte for byte as it was.
    virtual bool Apply(const std::string& agreed, const TodoFields& fields, unsigned changed, int32_t now,
                       std::string& ics, std::string& error) const = 0;
};

// The mapping on libical.
const TodoMapping& LibicalTodoMapping();
