// SPDX-License-Identifier: MIT
#include "cli/tavro_run.h"

#include <cstdlib>

#include "calendar/recurrence.h"
#include "cli/calendar_verbs.h"
#include "cli/command_line.h"
#include "cli/followed_alarm_verbs.h"
#include "cli/help_text.h"
#include "cli/snooze_time.h"
#include "cli/store_verbs.h"
#include "cli/sync_verbs.h"
#include "cli/time_options.h"
#include "data/typed_time.h"
#include "data/data_paths.h"
#include "data/followed_store.h"
#include "data/notice_db.h"
#include "data/utf8_check.h"
#include "env/helper_request.h"

namespace {

// Takes one command line from its words to an exit status. RunTavro checks the form, answers help
// and version, and hands sync and account over before any value is read. For the other verbs
// CheckValues turns the option strings into CliValues, then the store is opened, RunVerb picks the
// verb's function, and a running helper is told of a change. Each step returns on failure, so the
// later ones can rely on what came before.
bool CheckText(const std::string& text, std::string& error) {
    if (!IsValidUtf8(text)) {
        error = "the reminder text is not valid UTF-8";
        return false;
    }
    if (text.empty()) {
        error = "the reminder text is empty";
        return false;
    }
    return true;
}

// Every value is checked before the store is touched, so bad usage changes nothing.
bool CheckValues(const CliCommand& command, CliValues& values, std::string& error) {
    const std::string& verb = command.verb;
    if (verb == "add" || command.text) {
        values.text = verb == "add" ? command.operands[0] : *command.text;
        if (!CheckText(values.text, error)) return false;
    }
    if (verb == "done" || verb == "delete" || verb == "edit" || verb == "snooze") {
        values.followed = ParseFollowedAlarmName(command.operands[0]);
        if (!values.followed && !ParseReminderId(command.operands[0], values.id, error)) return false;
    }
    const int32_t now = NowSeconds32();
    int32_t number = 0;
    if (verb == "snooze") {
        if (!ParseSnoozeTime({command.operands.begin() + 1, command.operands.end()}, now, number, error)) return false;
        values.at = number;
    }
    if (command.at) {
        if (!ParseAtOption(*command.at, now, number, error)) return false;
        values.at = number;
    }
    if (command.every) {
        if (!ParseEveryOption(*command.every, number, error)) return false;
        values.every = number;
    }
    if (command.repeat && verb == "edit" && *command.repeat == "none") {
        values.repeat = RepeatSeries{};  // the series goes
    } else if (command.repeat) {
        // Checked here; an edit makes the series again from the reminder's own time.
        RepeatSeries series;
        if (!SeriesForRule(*command.repeat, values.at.value_or(now), series, error)) return false;
        values.repeat = series;
    }
    return true;
}

// The language of the messages' locale, as POSIX orders the variables.
InterfaceLanguage LanguageOfEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so LC_ALL="" lets LANG decide.
        if (value != nullptr && *value != '\0') return LanguageForLocale(value);
    }
    return LanguageForLocale("");
}

int RunVerb(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    const std::string& verb = command.verb;
    if (values.followed) return RunFollowedAlarmVerb(db, command, values, io);
    if (verb == "add") return RunAdd(db, values, io);
    if (verb == "list") return RunList(db, command, values, io);
    if (verb == "done") return RunDone(db, values, io);
    if (verb == "delete") return RunDelete(db, values, io);
    if (verb == "snooze") return RunSnooze(db, values, io);
    if (verb == "edit") return RunEdit(db, command, values, io);
    if (verb == "export") return RunExport(db, command, io);
    return RunImport(db, values, io);
}

bool WritesTheStore(const std::string& verb) {
    return verb == "add" || verb == "done" || verb == "delete" || verb == "snooze" || verb == "edit" ||
           verb == "import";
}

// Only adding makes a store; the other verbs find nothing in one that does not exist.
bool MakesTheStore(const std::string& verb) { return verb == "add" || verb == "import"; }

}  // namespace

int RunTavro(const std::vector<std::string>& args, const CliIo& io) {
    CliCommand command;
    std::string error;
    if (!ParseCommandLine(args, command, error)) return Complain(io, kExitBadUsage, error + " (see tavro --help)");
    if (command.help) return Emit(io, HelpText());
    if (command.version) return Emit(io, VersionText());

    if (IsSyncVerb(command.verb)) {
        const int status = RunSyncVerb(command, command.db ? *command.db : GetNoticeDbPath(), io);
        // A running helper takes up a new account or subscription, or leaves a removed one, at once.
        const bool looks =
            command.verb == "subscriptions" ||
            (command.verb == "account" && (command.operands[0] == "list" || command.operands[0] == "calendars"));
        if (status == kExitOk && command.verb != "sync" && !looks) {
            AskRunningHelper(HelperRequest::StoreChanged);
        }
        return status;
    }
    CliValues values;
    values.language = LanguageOfEnvironment();
    if (!CheckValues(command, values, error)) return Complain(io, kExitBadUsage, error);
    const std::string path = command.db ? *command.db : GetNoticeDbPath();
    if (command.verb == "import") {
        if (const int status = ReadImportInput(command, NoticeDb::Exists(path), values, io); status != kExitOk)
            return status;
    }
    bool missing = false;
    auto db = MakesTheStore(command.verb) ? NoticeDb::Open(path, error) : NoticeDb::OpenExisting(path, missing, error);
    if (!db) return Complain(io, kExitStoreFailed, error);
    const int status = RunVerb(*db, command, values, io);
    db.reset();
    // A running helper would see the change only at its next pass. No helper listening
    // is the usual case and fails at once, so the answer is not looked at.
    if (status == kExitOk && !missing && WritesTheStore(command.verb)) AskRunningHelper(HelperRequest::StoreChanged);
    return status;
}
