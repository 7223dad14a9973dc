// SPDX-License-Identifier: MIT
#include "sync/todo_mapping.h"

#include <charconv>
#include <limits>
#include <memory>
#include <string_view>

#include <libical/ical.h>

#include "data/interval_table.h"
#include "data/notice_time.h"

namespace {

// Translates between a reminder's fields and iCalendar text through libical's component tree. Read
// parses the text, finds the master VTODO and derives the fields; Create builds a new tree; Apply
// parses the agreed copy and changes only the fields named in a bit mask. Both writers go through
// ApplyFields and Stamp, then Serialize. The two X- names tie writing to reading: one carries the
// interval, the other tells our alarm from the user's. A tree belongs to its root, held in a
// Component, so pointers found inside it are borrowed.
constexpr const char* kIntervalProperty = "X-TAVRO-INTERVAL";
// Marks the one alarm that is ours; the others are the user's and stay as they are.
constexpr const char* kOwnAlarmProperty = "X-TAVRO-ALARM";
// Seconds; used for a foreign task whose alarm gives no repeat time found in the interval table.
constexpr int32_t kDefaultNag = 300;

struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype Utc(int32_t seconds) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// A value passes only if it survives the trip to a table index and back, so anything between two
// table entries fails. The range check comes first and keeps the cast to 32 bits lossless.
bool IsTableInterval(int64_t seconds) {
    return seconds > 0 && seconds <= 3600 &&
           IntervalFromIndex(IndexForInterval(static_cast<int32_t>(seconds))) == seconds;
}

// The result still belongs to the component; null when no property bears that name. The comparison
// is case-sensitive.
icalproperty* XProperty(icalcomponent* c, std::string_view name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* x = icalproperty_get_x_name(p);
        if (x && name == x) return p;
    }
    return nullptr;
}

icalcomponent* OwnAlarm(icalcomponent* todo) {
    for (icalcomponent* a = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        if (XProperty(a, kOwnAlarmProperty)) return a;
    }
    return nullptr;
}

void RemoveAll(icalcomponent* c, icalproperty_kind kind) {
    // Starts again from the first property each round, because removing one disturbs libical's
    // iterator. Removal only detaches the property, so it is freed separately.
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

void SetXProperty(icalcomponent* c, const char* name, const std::string& value) {
    if (icalproperty* old = XProperty(c, name)) {
        icalcomponent_remove_property(c, old);
        icalproperty_free(old);
    }
    icalproperty* p = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(p, name);
    icalcomponent_add_property(c, p);
}

std::string Serialize(icalcomponent* c) {
    // The _r variant returns a buffer that the caller owns, so the text is copied before the
    // buffer is freed.
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

// The master VTODO of an object: the one without RECURRENCE-ID; every VTODO must share its UID.
TodoRead FindTodo(icalcomponent* root, icalcomponent*& master, std::string& error) {
    master = nullptr;
    if (root == nullptr || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
        error = "not an iCalendar object";
        return TodoRead::Bad;
    }
    std::string uid;
    int todos = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTODO_COMPONENT)) {
        const char* id = icalcomponent_get_uid(c);
        if (id == nullptr || *id == '\0') {
            error = "a VTODO without UID";
            return TodoRead::Bad;
        }
        // The first VTODO has nothing to be compared with; each later one must repeat the UID
        // before it. A recurring task with overrides passes, two unrelated tasks in one object do
        // not.
        if (todos++ > 0 && uid != id) {
            error = "one object with two UIDs (" + uid + ", " + id + ")";
            return TodoRead::Bad;
        }
        uid = id;
        if (master == nullptr && icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) == nullptr) master = c;
    }
    if (todos == 0) return TodoRead::NotTodo;
    // An object may hold only overrides, each with a RECURRENCE-ID; then the first of them stands
    // in for the master.
    if (master == nullptr) master = icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT);
    return TodoRead::Ok;
}

bool ReadTime(icalcomponent* todo, icalproperty* prop, int32_t& seconds, std::string& error) {
    const icaltimetype t = icalproperty_get_datetime_with_component(prop, todo);
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) {
        error = "a due time that cannot be read";
        return false;
    }
    int64_t epoch;
    // A time with a zone is converted by that zone. A pure date takes the other branch even if a
    // zone is set, and keeps the time of day that LocalDateTime starts with.
    if (t.zone != nullptr && !t.is_date) {
        epoch = icaltime_as_timet_with_zone(t, t.zone);
    } else {
        // Floating times and dates are the user's own local time.
        LocalDateTime local;
        local.year = t.year, local.month = t.month, local.day = t.day;
        if (!t.is_date) local.hour = t.hour, local.minute = t.minute, local.second = t.second;
        epoch = LocalToEpoch(local);
    }
    // Checked in 64 bits before the narrowing, as a wrapped value would turn a far date into a
    // wrong but plausible one.
    if (epoch < std::numeric_limits<int32_t>::min() || epoch > std::numeric_limits<int32_t>::max()) {
        error = "a due time outside the years 1901 to 2038 that reminders can hold";
        return false;
    }
    seconds = static_cast<int32_t>(epoch);
    return true;
}

int32_t ReadInterval(icalcomponent* todo) {
    // Our own property decides alone once it is present: an unreadable or unlisted value means no
    // interval, and the alarms are not consulted. "300x" fails because parsing must reach the end
    // of the text.
    if (icalproperty* own = XProperty(todo, kIntervalProperty)) {
        const char* value = icalproperty_get_x(own);
        const std::string_view text = value ? value : "";
        int64_t seconds = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        return ec == std::errc() && end == text.data() + text.size() && IsTableInterval(seconds)
                   ? static_cast<int32_t>(seconds)
                   : kNoReminderInterval;
    }
    // A task from elsewhere nags when it has an alarm to show.
    for (icalcomponent* a = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT)) {
        const icalproperty_action action =
            icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY)
                ? icalproperty_get_action(icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY))
                : ICAL_ACTION_NONE;
        // Other kinds, such as e-mail alarms, show nothing and are passed over. The first display
        // or audio alarm settles the interval.
        if (action != ICAL_ACTION_DISPLAY && action != ICAL_ACTION_AUDIO) continue;
        icalproperty* duration = icalcomponent_get_first_property(a, ICAL_DURATION_PROPERTY);
        // DURATION in an alarm is the gap between its repeats. When it is missing, repeat is 0, no
        // table interval, and kDefaultNag applies.
        const int repeat = duration ? icaldurationtype_as_int(icalproperty_get_duration(duration)) : 0;
        return IsTableInterval(repeat) ? repeat : kDefaultNag;
    }
    return kNoReminderInterval;
}

bool IsCompleted(icalcomponent* todo) {
    const icalproperty_status status = icalcomponent_get_status(todo);
    // A cancelled task counts as finished too. COMPLETED and PERCENT-COMPLETE are looked at only
    // when there is no STATUS: a task marked NEEDS-ACTION at 100 percent stays open.
    if (status == ICAL_STATUS_COMPLETED || status == ICAL_STATUS_CANCELLED) return true;
    if (status == ICAL_STATUS_NONE && icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY)) return true;
    icalproperty* percent = icalcomponent_get_first_property(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
    return status == ICAL_STATUS_NONE && percent && icalproperty_get_percentcomplete(percent) >= 100;
}

void SetSummary(icalcomponent* todo, const std::string& summary) {
    // libical writes the text escaped: a comma must reach the server as "\,".
    icalcomponent_set_summary(todo, summary.c_str());
    // Our alarm repeats the summary as its description, so the two have to change together.
    if (icalcomponent* alarm = OwnAlarm(todo)) {
        RemoveAll(alarm, ICAL_DESCRIPTION_PROPERTY);
        icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    }
}

void SetDue(icalcomponent* todo, int32_t due) {
    RemoveAll(todo, ICAL_DUE_PROPERTY);
    icalcomponent_add_property(todo, icalproperty_new_due(Utc(due)));
}

void SetInterval(icalcomponent* todo, int32_t interval, const std::string& summary) {
    // Written even for -1: ReadInterval then finds our property and answers none, where otherwise
    // a user's own alarm would make the task nag.
    SetXProperty(todo, kIntervalProperty, std::to_string(interval));
    icalcomponent* alarm = OwnAlarm(todo);
    if (interval < 1) {
        if (alarm) {
            icalcomponent_remove_component(todo, alarm);
            icalcomponent_free(alarm);
        }
        return;
    }
    // An existing alarm needs no change, since it fires at the due time whatever the interval is.
    if (alarm) return;
    alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalproperty* trigger = icalproperty_new_trigger(icaltriggertype_from_int(0));
    // A trigger of 0 counts from the start by default; RELATED=END ties it to DUE.
    icalproperty_add_parameter(trigger, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(alarm, trigger);
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    SetXProperty(alarm, kOwnAlarmProperty, "1");
    icalcomponent_add_component(todo, alarm);
}

void SetCompleted(icalcomponent* todo, bool completed, int32_t now) {
    // All three go first, so that no old completion date or percentage contradicts the new status.
    RemoveAll(todo, ICAL_STATUS_PROPERTY);
    RemoveAll(todo, ICAL_COMPLETED_PROPERTY);
    RemoveAll(todo, ICAL_PERCENTCOMPLETE_PROPERTY);
    icalcomponent_add_property(todo,
                               icalproperty_new_status(completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (completed) {
        icalcomponent_add_property(todo, icalproperty_new_completed(Utc(now)));
        icalcomponent_add_property(todo, icalproperty_new_percentcomplete(100));
    }
}

void Stamp(icalcomponent* todo, int32_t now) {
    RemoveAll(todo, ICAL_DTSTAMP_PROPERTY);
    RemoveAll(todo, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(Utc(now)));
    icalcomponent_add_property(todo, icalproperty_new_lastmodified(Utc(now)));
}

void ApplyFields(icalcomponent* todo, const TodoFields& f, unsigned changed, int32_t now) {
    // The bits in `changed` choose what is written. SetInterval gets f.summary even when the
    // summary bit is off, because a new alarm needs a description; so f must hold all current
    // values, not just the changed ones.
    if (changed & kSummary) SetSummary(todo, f.summary);
    if (changed & kDue) SetDue(todo, f.due);
    if (changed & kInterval) SetInterval(todo, f.interval, f.summary);
    if (changed & kCompleted) SetCompleted(todo, f.completed, now);
}

class Libical final : public TodoMapping {
public:
    TodoRead Read(const std::string& ics, TodoObject& todo, std::string& error) const override {
        // The parser takes a text cut short as far as it goes: a cut SUMMARY would pass.
        const size_t end = ics.find_last_not_of(" \r\n");
        // The ending is compared after trailing spaces and line breaks are dropped, so a final
        // CRLF does no harm. Empty or blank text is Bad as well.
        if (end == std::string::npos || !std::string_view(ics).substr(0, end + 1).ends_with("END:VCALENDAR")) {
            error = "the calendar object is cut short or not iCalendar";
            return TodoRead::Bad;
        }
        // An unparsable text may give a null root, which FindTodo reports as Bad.
        Component root(icalparser_parse_string(ics.c_str()));
        icalcomponent* master = nullptr;
        const TodoRead found = FindTodo(root.get(), master, error);
        if (found != TodoRead::Ok) return found;
        todo = {};
        todo.uid = icalcomponent_get_uid(master);
        const char* summary = icalcomponent_get_summary(master);
        todo.fields.summary = summary ? summary : "";
        icalproperty* due = icalcomponent_get_first_property(master, ICAL_DUE_PROPERTY);
        // A task without DUE is due at its DTSTART; with neither, due stays 0 and the read still
        // succeeds.
        if (due == nullptr) due = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
        if (due && !ReadTime(master, due, todo.fields.due, error)) return TodoRead::Bad;
        todo.fields.interval = ReadInterval(master);
        todo.fields.completed = IsCompleted(master);
        return TodoRead::Ok;
    }

    std::string Create(const std::string& uid, const TodoFields& fields, int32_t now) const override {
        Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Tavro//tavro " TAVRO_VERSION "//ZH"));
        icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
        // A raw pointer until it is added to the calendar below, which then owns and frees it.
        icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
        icalcomponent_add_property(todo, icalproperty_new_uid(uid.c_str()));
        icalcomponent_add_property(todo, icalproperty_new_created(Utc(now)));
        icalcomponent_add_property(todo, icalproperty_new_sequence(0));
        Stamp(todo, now);
        // With all four bits set, the summary is written before any alarm exists, and SetInterval
        // then gives the new alarm its description.
        ApplyFields(todo, fields, kSummary | kDue | kInterval | kCompleted, now);
        icalcomponent_add_component(calendar.get(), todo);
        return Serialize(calendar.get());
    }

    bool Apply(const std::string& agreed, const TodoFields& fields, unsigned changed, int32_t now, std::string& ics,
               std::string& error) const override {
        Component root(icalparser_parse_string(agreed.c_str()));
        icalcomponent* master = nullptr;
        if (FindTodo(root.get(), master, error) != TodoRead::Ok) {
            // FindTodo leaves the error empty when it finds an object without any VTODO, so the
            // reason is supplied here.
            if (error.empty()) error = "the agreed copy holds no VTODO";
            return false;
        }
        ApplyFields(master, fields, changed, now);
        // With no changed bits the object keeps its stamps and its SEQUENCE, and is only
        // serialized again.
        if (changed != 0) {
            Stamp(master, now);
            icalproperty* sequence = icalcomponent_get_first_property(master, ICAL_SEQUENCE_PROPERTY);
            // A missing SEQUENCE counts as 0, so the first edit gives 1; 3 becomes 4.
            const int next = sequence ? icalproperty_get_sequence(sequence) + 1 : 1;
            RemoveAll(master, ICAL_SEQUENCE_PROPERTY);
            icalcomponent_add_property(master, icalproperty_new_sequence(next));
        }
        ics = Serialize(root.get());
        return true;
    }
};

}  // namespace

const TodoMapping& LibicalTodoMapping() {
    // The mapping has no state of its own, so one instance, built on first use, serves every
    // caller, and the reference stays valid until the program exits.
    static const Libical mapping;
    return mapping;
}
