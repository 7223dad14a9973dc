// SPDX-License-Identifier: MIT
#include "cli/calendar_verbs.h"

#include "calendar/calendar_file_io.h"
#include "calendar/calendar_transfer.h"
#include "data/notice_db.h"

namespace {

bool ToStandardStream(const CliCommand& command) { return command.operands.empty() || command.operands[0] == "-"; }

const char* const kStdinName = "standard input";

int StatusOf(const CalendarOutcome& outcome) {
    return outcome.status == CalendarStatus::BadInput ? kExitBadUsage : kExitStoreFailed;
}

std::string Plural(int count, const char* word) { return std::to_string(count) + " " + word + (count == 1 ? "" : "s"); }

}  // namespace

int RunExport(NoticeDb& db, const CliCommand& command, const CliIo& io) {
    std::string text;
    const CalendarOutcome outcome = ExportCalendarText(db, NowSeconds32(), text);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    if (ToStandardStream(command)) return Emit(io, text);
    std::string error;
    const std::string& path = command.operands[0];
    if (!WriteWholeFile(path, text, error)) return Complain(io, kExitStoreFailed, error);
    return Emit(io, "exported " + Plural(outcome.exported, "reminder") + " to " + path + "\n");
}

int ReadImportInput(const CliCommand& command, CliValues& values, const CliIo& io) {
    std::string error;
    const bool read = ToStandardStream(command) ? ReadWholeStream(io.in, kStdinName, values.calendar, error)
                                                : ReadWholeFile(command.operands[0], values.calendar, error);
    return read ? kExitOk : Complain(io, kExitBadUsage, error);
}

int RunImport(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    const std::string source = ToStandardStream(command) ? kStdinName : command.operands[0];
    const CalendarOutcome outcome = ImportCalendarText(db, values.calendar, NowSeconds32(), source);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    std::string summary = "imported " + Plural(outcome.added + outcome.updated, "reminder") + ": " +
                          std::to_string(outcome.added) + " added, " + std::to_string(outcome.updated) + " updated";
    if (outcome.skipped > 0) summary += ", " + std::to_string(outcome.skipped) + " without a summary skipped";
    return Emit(io, summary + "\n");
}
