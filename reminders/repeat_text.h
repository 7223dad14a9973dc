// SPDX-License-Identifier: MIT
// A repeat rule in words, for the task list's tooltip and the quick add: "每周 一、三" (Every week Mon,
// Wed), "每 2 周 一，到 2026-12-31 为止" (Every 2 weeks Mon, until 2026-12-31), "每天，共 10 次" (Every day, 10
// times) for the repeats the repeat window offers, the RRULE value itself for any other.
#pragma once

#include <string>

#include <QString>

QString RepeatDescription(const std::string& rule);
