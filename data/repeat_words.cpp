// SPDX-License-Identifier: MIT
#include "data/repeat_words.h"

#include "data/ascii_case.h"

std::optional<std::string> RuleOfRepeatWord(std::string_view word) {
    static const struct {
        std::string_view word;
        const char* rule;
    } kWords[] = {
        {"daily", "FREQ=DAILY"},
        {"weekly", "FREQ=WEEKLY"},
        {"monthly", "FREQ=MONTHLY"},
        {"yearly", "FREQ=YEARLY"},
        {"weekdays", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
        {"每天", "FREQ=DAILY"},
        {"每周", "FREQ=WEEKLY"},
        {"每月", "FREQ=MONTHLY"},
        {"每年", "FREQ=YEARLY"},
        {"工作日", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"},
    };
    const std::string lower = AsciiLowercase(word);
    for (const auto& w : kWords) {
        if (lower == w.word) return std::string(w.rule);
    }
    return std::nullopt;
}
