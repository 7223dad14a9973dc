// SPDX-License-Identifier: MIT
// The calendar UID of a reminder: stable for the reminder's life, made from its row
// id and creation time, so that our own files find their reminders again.
#pragma once

#include <cstdint>
#include <string>

#include "data/notice.h"

std::string ReminderUid(const sNotice& notice);

// True when `uid` has the form ReminderUid makes; fills the two parts.
bool ParseReminderUid(const std::string& uid, int64_t& id, int32_t& addTime);
