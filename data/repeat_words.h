// SPDX-License-Identifier: MIT
// The words that name a repeat, as `tavro add --repeat` and the quick add read them: daily,
// weekly, monthly, yearly and weekdays, and 每天 (Every day), 每周 (Every week), 每月 (Every
// month), 每年 (Every year) and 工作日 (Weekdays). No Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The RRULE value a repeat word stands for (ASCII letters in any case); nothing for
// any other text.
std::optional<std::string> RuleOfRepeatWord(std::string_view word);
