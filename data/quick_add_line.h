// SPDX-License-Identifier: MIT
// The quick add's one line ("明天 9:00 给妈妈打电话" (tomorrow 9:00 call mum), "+10m 喝水" (+10m
// drink water), "周五 17:30 交周报 每周" (Fri 17:30 hand in the weekly report every week)) split
// into a time, a repeat and the reminder's text. The time is read as `tavro add --at` reads
// it (typed_time.h) and the repeat as `--repeat` reads a word (repeat_words.h): the line's
// first or last words, whichever form them. What was taken is said by its place in the
// line, so a caller can show it. No Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Bytes [begin, end) of the line.
struct LineSpan {
    size_t begin = 0;
    size_t end = 0;

    bool operator==(const LineSpan&) const = default;
};

struct QuickAddLine {
    std::string text;                  // the reminder's text: the line without what was taken
    std::optional<int32_t> at;         // the time the line names
    std::optional<LineSpan> timeSpan;  // the words read as that time
    std::optional<std::string> rule;   // the RRULE value of a repeat word
    std::optional<LineSpan> ruleSpan;  // the repeat word
    // Why the words of timeSpan, written as a time, name none the store can keep
    // ("2025-02-30 9:00"). They stay in the text then, and nothing should be stored.
    std::string timeError;
};

// `line` read against `now`; lines that name no time keep every word in the text.
QuickAddLine ReadQuickAddLine(const std::string& line, int32_t now);
