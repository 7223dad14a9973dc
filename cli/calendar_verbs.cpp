// SPDX-License-Identifier: MIT
#include "cli/calendar_verbs.h"

#include "calendar/calendar_file_io.h"
#include "calendar/calendar_transfer.h"
#include "calendar/ical_lines.h"
#include "data/notice_db.h"

namespace {

// Moves reminders between the store and iCalendar text. Export produces the whole text first and
// then writes it to a file or to the output stream. Import takes two steps: ReadImportInput reads
// and parses the input into the CliValues, and RunImport later applies that reading to the store,
// so the first must have succeeded before the second runs.
bool ToStandardStream(const CliCommand& command) { return command.operands.empty() || command.operands[0] == "-"; }

const char* const kStdinName = "standard input";

// Called for failed outcomes only: bad input is the user's to correct and counts as bad usage,
// anything else as a store failure.
int StatusOf(const CalendarOutcome& outcome) {
    return outcome.status == CalendarStatus::BadInput ? kExitBadUsage : kExitStoreFailed;
}

std::string Plural(int count, const char* word) { return std::to_string(count) + " " + word + (count == 1 ? "" : "s"); }

void Warn(const CliIo& io, const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) std::fprintf(io.err, "tavro: warning: %s\n", warning.c_str());
    std::fflush(io.err);
}

}  // namespace

int RunExport(NoticeDb& db, const CliCommand& command, const CliIo& io) {
    std::string text;
    const CalendarOutcome outcome = ExportCalendarText(db, NowSeconds32(), text);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    // Warnings go to the error stream, so they never mix with a calendar written to standard
    // output.
    Warn(io, outcome.warnings);
    // No "exported" line here, as it would end up inside the calendar text.
    if (ToStandardStream(command)) return Emit(io, text);
    std::string error;
    const std::string& path = command.operands[0];
    if (!WriteWholeFile(path, text, error)) return Complain(io, kExitStoreFailed, error);
    return Emit(io, "exported " + Plural(outcome.exported, "reminder") + " to " + path + "\n");
}

int ReadImportInput(const CliCommand& command, CliValues& values, const CliIo& io) {
    std::string error;
    std::string text;
    const bool fromStdin = ToStandardStream(command);
    const std::string source = fromStdin ? kStdinName : command.operands[0];
    // Both ways of reading get the same size limit, and exceeding it is reported like any other
    // read failure.
    const bool read = fromStdin ? ReadWholeStream(io.in, kStdinName, text, error, kCalendarSizeLimit)
                                : ReadWholeFile(source, text, error, kCalendarSizeLimit);
    if (!read) return Complain(io, kExitBadUsage, error);
    CalendarError refusal;
    if (!ReadCalendar(text, NowSeconds32(), values.calendar, refusal)) {
        // The refusal names the source and the line, so the user can find the offending property.
        return Complain(io, kExitBadUsage, RefusedCalendar(source, refusal.line, refusal.reason).message);
    }
    return kExitOk;
}

int RunImport(NoticeDb& db, const CliValues& values, const CliIo& io) {
    const CalendarOutcome outcome = ImportCalendarReading(db, values.calendar);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    // Reached only after a successful import; a failed one reports its message alone.
    Warn(io, outcome.warnings);
    return Emit(io, ImportSummary(outcome) + "\n");
}
