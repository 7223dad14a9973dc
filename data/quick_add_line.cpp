// SPDX-License-Identifier: MIT
#include "data/quick_add_line.h"

#include <algorithm>
#include <string_view>

#include "data/repeat_words.h"
#include "data/typed_time.h"

namespace {
// Far longer than any time of the grammar ("2026-12-24T17:30:00+08:00", "星期三 17:30:00" (Wednesday 17:30:00)),
// so a long line costs no more than a short one.
constexpr size_t kLongestTime = 48;
constexpr std::string_view kIdeographicSpace = "\u3000";

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The part of the line still to be read, [begin, end), without spaces at either end.
struct Region {
    std::string_view line;
    size_t begin = 0;
    size_t end = 0;

    void Trim() {
        for (;;) {
            if (begin < end && IsSpace(line[begin])) {
                ++begin;
            } else if (line.substr(begin, end - begin).starts_with(kIdeographicSpace)) {
                begin += kIdeographicSpace.size();
            } else {
                break;
            }
        }
        for (;;) {
            if (end > begin && IsSpace(line[end - 1])) {
                --end;
            } else if (line.substr(begin, end - begin).ends_with(kIdeographicSpace)) {
                end -= kIdeographicSpace.size();
            } else {
                break;
            }
        }
    }
    std::string_view Text() const { return line.substr(begin, end - begin); }
};

// Where a time may end or begin: at a space, or beside a character of a script written
// without spaces (明天9:00给妈妈打电话, tomorrow 9:00 call mum), never inside a character or an ASCII word.
bool CanCut(std::string_view line, size_t at) {
    if (at == 0 || at >= line.size()) return true;
    if (IsContinuation(line[at])) return false;
    const char before = line[at - 1];
    const char after = line[at];
    return IsSpace(before) || IsSpace(after) || !IsAscii(before) || !IsAscii(after);
}

// The line's first or last word, when it is a repeat word.
void TakeRepeat(Region& region, QuickAddLine& out) {
    if (out.rule) return;
    const std::string_view text = region.Text();
    const size_t lastSpace = text.find_last_of(" \t");
    const size_t lastBegin = lastSpace == std::string_view::npos ? 0 : lastSpace + 1;
    if (auto rule = RuleOfRepeatWord(text.substr(lastBegin))) {
        out.rule = std::move(rule);
        out.ruleSpan = LineSpan{region.begin + lastBegin, region.end};
        region.end = region.begin + lastBegin;
        region.Trim();
        return;
    }
    const size_t firstEnd = std::min(text.find_first_of(" \t"), text.size());
    if (auto rule = RuleOfRepeatWord(text.substr(0, firstEnd))) {
        out.rule = std::move(rule);
        out.ruleSpan = LineSpan{region.begin, region.begin + firstEnd};
        region.begin += firstEnd;
        region.Trim();
    }
}

// Reads [from, to) of the line as a time. True when the words are written as one (a time
// the store cannot keep included), which ends the search.
bool TryTime(Region& region, size_t from, size_t to, bool atStart, int32_t now, QuickAddLine& out) {
    Region candidate{region.line, from, to};
    candidate.Trim();
    if (candidate.begin == candidate.end) return false;
    const TypedTime read = ReadTypedTime(std::string(candidate.Text()), now);
    if (!read.timeForm) return false;
    out.timeSpan = LineSpan{candidate.begin, candidate.end};
    if (!read.ok) {
        out.timeError = read.error;
        return true;
    }
    out.at = read.seconds;
    if (atStart) {
        region.begin = to;
    } else {
        region.end = from;
    }
    region.Trim();
    return true;
}

// The longest run of words at the start that is a time, else the longest at the end.
void TakeTime(Region& region, int32_t now, QuickAddLine& out) {
    const size_t begin = region.begin;
    const size_t end = region.end;
    for (size_t cut = std::min(end, begin + kLongestTime); cut > begin; --cut) {
        if (CanCut(region.line, cut) && TryTime(region, begin, cut, true, now, out)) return;
    }
    for (size_t cut = end > begin + kLongestTime ? end - kLongestTime : begin + 1; cut < end; ++cut) {
        if (CanCut(region.line, cut) && TryTime(region, cut, end, false, now, out)) return;
    }
}
}  // namespace

QuickAddLine ReadQuickAddLine(const std::string& line, int32_t now) {
    QuickAddLine out;
    Region region{line, 0, line.size()};
    region.Trim();
    // A repeat word may stand on either side of the time ("交周报 每周 周五 17:30" (hand in the weekly
    // report every week Fri 17:30)).
    TakeRepeat(region, out);
    TakeTime(region, now, out);
    TakeRepeat(region, out);
    out.text = std::string(region.Text());
    return out;
}
