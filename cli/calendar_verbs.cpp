// SPDX-License-Identifier: MIT
#include "cli/calendar_verbs.h"

#include <cerrno>
#include <cstring>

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

// The export as it is made, to standard output, with its warnings before the text that
// holds the reminders they name.
class ExportStream : public CalendarOutput {
public:
    ExportStream(const CliIo& io, CalendarOutput* file) : m_io(io), m_file(file) {}

    bool Write(std::string_view text, std::string& error) override {
        if (m_file) return m_file->Write(text, error);
        errno = 0;
        if (std::fwrite(text.data(), 1, text.size(), m_io.out) == text.size()) return true;
        return Failed(error);
    }
    bool Complete(std::string& error) override {
        if (m_file) return m_file->Complete(error);
        errno = 0;
        return std::fflush(m_io.out) == 0 || Failed(error);
    }
    void Warn(const std::string& warning) override { ::Warn(m_io, {warning}); }

private:
    static bool Failed(std::string& error) {
        error = std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO);
        return false;
    }

    const CliIo& m_io;
    CalendarOutput* m_file;
};

}  // namespace

int RunExport(NoticeDb& db, const CliCommand& command, const CliIo& io) {
    const bool toStandardOutput = ToStandardStream(command);
    FileReplacement file;
    std::string error;
    // Opened first: a file that cannot be written changes nothing in the store.
    if (!toStandardOutput && !file.Open(command.operands[0], error)) return Complain(io, kExitStoreFailed, error);
    ExportStream out(io, toStandardOutput ? nullptr : &file);
    const CalendarOutcome outcome = ExportCalendar(db, NowSeconds32(), out);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    if (toStandardOutput) return kExitOk;
    if (!file.Install(error)) return Complain(io, kExitStoreFailed, error);
    return Emit(io, "exported " + Plural(outcome.exported, "reminder") + " to " + command.operands[0] + "\n");
}

int ReadImportInput(const CliCommand& command, bool storeExists, CliValues& values, const CliIo& io) {
    std::string error;
    std::string text;
    const bool fromStdin = ToStandardStream(command);
    const std::string source = fromStdin ? kStdinName : command.operands[0];
    const bool read = fromStdin ? ReadWholeStream(io.in, kStdinName, text, error, kCalendarSizeLimit)
                                : ReadWholeFile(source, text, error, kCalendarSizeLimit);
    if (!read) return Complain(io, kExitBadUsage, error);
    CalendarOutcome checked = CheckCalendar(std::move(text), source, values.calendar);
    if (checked.ok() && !storeExists) checked = CheckCalendarItems(values.calendar, NowSeconds32());
    return checked.ok() ? kExitOk : Complain(io, kExitBadUsage, checked.message);
}

int RunImport(NoticeDb& db, const CliValues& values, const CliIo& io) {
    const CalendarOutcome outcome = ImportCheckedCalendar(db, values.calendar, NowSeconds32());
    if (!outcome.ok()) return Complain(io, StatusOf(outcome), outcome.message);
    Warn(io, outcome.warnings);
    return Emit(io, ImportSummary(outcome) + "\n");
}
