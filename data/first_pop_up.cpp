// SPDX-License-Identifier: MIT
#include "data/first_pop_up.h"

#include <algorithm>

#include "data/notice_time.h"

int32_t FirstPopUp(std::optional<int32_t> at, int32_t interval, const std::string* series, int32_t now,
                   const NextOccurrenceFn& next) {
    int32_t first = at ? *at : AddSeconds32(now, std::max(interval, 0));
    int32_t occurrence = 0;
    if (series != nullptr && first <= now && next && next(*series, now, occurrence) == OccurrenceAnswer::Found) {
        first = occurrence;
    }
    return first;
}
