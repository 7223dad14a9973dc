// SPDX-License-Identifier: MIT
// A repeat rule in words, for the task list's tooltip: "每周 一、三" for the repeats the
// repeat window offers, the RRULE value itself for any other.
#pragma once

#include <string>

#include <QString>

QString RepeatDescription(const std::string& rule);
