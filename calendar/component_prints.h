// SPDX-License-Identifier: MIT
// Fingerprints of what a calendar item says, one per field a reminder takes from it,
// so that two copies of an item tell which fields changed between them without
// depending on the day they are read. Kept with the last agreed copy of each item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <libical/ical.h>

#include "data/reminder_fields.h"

struct ComponentPrints {
    uint64_t text = 0;      // SUMMARY
    uint64_t when = 0;      // DTSTART, DUE, DTEND, DURATION, the rule, moved instances, alarm triggers
    uint64_t interval = 0;  // X-TAVRO-INTERVAL, the alarms' kinds and repeats
    uint64_t status = 0;    // STATUS, COMPLETED, PERCENT-COMPLETE
    bool operator==(const ComponentPrints&) const = default;
};

// Which reminder fields `later` changed since `earlier`: the times and the rule are
// printed together, so a change of either may move both the due time and the series.
using ChangedFields = FieldSet;
ChangedFields ChangedSince(const ComponentPrints& earlier, const ComponentPrints& later);

ComponentPrints PrintsOf(icalcomponent* item, const std::vector<icalcomponent*>& instances);

// SEQUENCE and LAST-MODIFIED: whether `later` is a newer revision than `earlier`.
bool IsNewerRevision(icalcomponent* earlier, icalcomponent* later);

// Our exports carry the prints of what they said (X-TAVRO-AGREED, with the exporting
// store's identity): read back into that store, an unchanged item changes nothing and
// an item edited elsewhere changes only the fields edited.
void SetAgreedPrints(icalcomponent* item, const std::string& storeIdentity, const ComponentPrints& prints);
// The prints an item carries and the identity of the store that wrote them; false when none.
bool ReadAgreedPrints(icalcomponent* item, std::string& storeIdentity, ComponentPrints& prints);
