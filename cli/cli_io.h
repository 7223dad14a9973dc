// SPDX-License-Identifier: MIT
// What every verb of `tavro` shares: its streams, its exit statuses and its one-line errors.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "calendar/calendar_transfer.h"
#include "data/notice_db.h"
#include "i18n/interface_language.h"

enum CliExit { kExitOk = 0, kExitStoreFailed = 1, kExitBadUsage = 2 };

struct CliIo {
    std::FILE* in;
    std::FILE* out;
    std::FILE* err;
};

// Writes "tavro: message" on the error stream and returns `status`.
int Complain(const CliIo& io, int status, const std::string& message);

// Writes `text` to the output stream; a failed write becomes a complaint, so no verb
// reports success it could not print.
int Emit(const CliIo& io, const std::string& text);

// The option values after their checks; each is set only when given.
struct CliValues {
    std::string text;
    std::optional<int32_t> at;
    std::optional<int32_t> every;
    int64_t id = -1;
    std::optional<int64_t> followed;  // done/snooze/edit/delete of an alarm of a followed calendar (f12)
    std::optional<RepeatSeries> repeat;
    CheckedCalendar calendar;  // an import's input, read and checked
    InterfaceLanguage language = InterfaceLanguage::Chinese;
};
