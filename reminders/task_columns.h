// SPDX-License-Identifier: MIT
// The columns of the task list: titles, widths and the text of each cell.
#pragma once

#include <cstdint>
#include <string>

#include "data/notice.h"

constexpr int kTaskColumnCount = 4;
constexpr int kTaskDueColumn = 1;
constexpr int kTaskIntervalColumn = 2;
constexpr int kTaskTextColumn = 3;
// The translation context of the column titles; the interval column's "不提醒" (No reminder) is
// translated as the interval texts are.
inline constexpr char kTaskColumnContext[] = "TaskColumn";

// UTF-8 title of `column`, or null outside 0..3.
const char* TaskColumnTitle(int column);
// Width of `column` in pixels, or 0 outside 0..3.
int TaskColumnWidth(int column);

// UTF-8 text of `column` for one reminder: the creation time, the due time, the
// interval, the text. Empty outside 0..3.
std::string TaskCellText(const sNotice& notice, int column);

// The interval column: the seconds in decimal when above 0, else "不提醒".
std::string IntervalCellText(int32_t interval);
