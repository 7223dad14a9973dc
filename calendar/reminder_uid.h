// SPDX-License-Identifier: MIT
// The calendar UID of a reminder that no calendar gave us: the store's own identity and
// the reminder's row id (never reused), so our exports find their reminders again and
// another store's UIDs never match ours by chance.
#pragma once

#include <cstdint>
#include <string>

std::string ReminderUid(const std::string& storeIdentity, int64_t id);

// True when `uid` has the form ReminderUid makes; fills the two parts.
bool ParseReminderUid(const std::string& uid, std::string& storeIdentity, int64_t& id);

// The form of earlier versions, without the store's identity: the row id and creation
// time. Such a UID names one of our reminders only when its text also agrees.
std::string LegacyReminderUid(int64_t id, int32_t addTime);
bool ParseLegacyReminderUid(const std::string& uid, int64_t& id, int32_t& addTime);
