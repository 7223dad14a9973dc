// SPDX-License-Identifier: MIT
#include "calendar/ical_export.h"

#include <string>

#include <libical/ical.h>

#include "calendar/ical_names.h"
#include "calendar/reminder_uid.h"

namespace {

constexpr int kDaySeconds = 24 * 60 * 60;

icaltimetype Utc(int32_t seconds) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// A repeating reminder comes back every interval until it is done; an alarm cannot
// repeat for ever, so it carries one day of repeats.
icalcomponent* MakeAlarm(const sNotice& n) {
    icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalproperty* trigger = icalproperty_new_trigger(icaltriggertype_from_int(0));
    icalproperty_add_parameter(trigger, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(alarm, trigger);
    icalcomponent_add_property(alarm, icalproperty_new_description(n.noticeContent.c_str()));
    icalcomponent_add_property(alarm, icalproperty_new_repeat(kDaySeconds / n.noticeInterval));
    icalcomponent_add_property(alarm, icalproperty_new_duration(icaldurationtype_from_int(n.noticeInterval)));
    return alarm;
}

icalcomponent* MakeTodo(const sNotice& n, const icaltimetype& stamp) {
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(ReminderUid(n).c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(todo, icalproperty_new_created(Utc(n.noticeAddTime)));
    icalcomponent_add_property(todo, icalproperty_new_summary(n.noticeContent.c_str()));
    icalcomponent_add_property(todo, icalproperty_new_due(Utc(n.noticeTime)));
    icalcomponent_add_property(todo,
                               icalproperty_new_status(n.isOver ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (n.noticeInterval > 0) {
        icalproperty* interval = icalproperty_new_x(std::to_string(n.noticeInterval).c_str());
        icalproperty_set_x_name(interval, kIntervalProperty);
        icalcomponent_add_property(todo, interval);
        icalcomponent_add_component(todo, MakeAlarm(n));
    }
    return todo;
}

}  // namespace

std::string WriteCalendar(const std::vector<sNotice>& notices, int32_t now) {
    icalcomponent* calendar = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Tavro//tavro " TAVRO_VERSION "//ZH"));
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    const icaltimetype stamp = Utc(now);
    for (const sNotice& n : notices) icalcomponent_add_component(calendar, MakeTodo(n, stamp));
    char* text = icalcomponent_as_ical_string_r(calendar);
    std::string out = text ? text : "";
    icalmemory_free_buffer(text);
    icalcomponent_free(calendar);
    return out;
}
