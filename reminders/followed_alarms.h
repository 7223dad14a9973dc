// SPDX-License-Identifier: MIT
// The alarms of the calendars the user follows (data/followed_store.h), raised by the
// scheduler's pass with the same pop-up as a reminder and answered where they are kept:
// "完成任务" (Done) finishes one (a repeating one moves on to its next occurrence), "继续执行" (Continue)
// puts it off; nothing goes back to its calendar. No Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/followed_store.h"
#include "data/reminder_finish.h"
#include "reminders/notice_pass.h"

class FollowedAlarms : public AlarmSource {
public:
    // The store at `path`, opened at each call (the file may be replaced between passes).
    FollowedAlarms(std::string path, NextOccurrenceFn next) : m_path(std::move(path)), m_next(std::move(next)) {}

    std::vector<sNotice> Due(int32_t now) override;
    void Answer(const sNotice& shown, const NoticeAnswer& answer, int32_t now) override;
    std::optional<int32_t> NextDue(std::optional<int32_t> after) override;

private:
    std::string m_path;
    NextOccurrenceFn m_next;
    // The alarms of the last Due, by ID: an answer is written only to the alarm as shown.
    std::vector<FollowedAlarm> m_shown;
};
