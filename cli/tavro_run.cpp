// SPDX-License-Identifier: MIT
#include "cli/tavro_run.h"

#include "cli/calendar_verbs.h"
#include "cli/command_line.h"
#include "cli/help_text.h"
#include "cli/store_verbs.h"
#include "cli/sync_verbs.h"
#include "cli/time_options.h"
#include "data/data_paths.h"
#include "data/notice_db.h"
#include "data/utf8_check.h"
#include "env/helper_request.h"

namespace {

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
    if (verb == "done" || verb == "delete" || verb == "edit") {
        if (!ParseReminderId(command.operands[0], values.id, error)) return false;
    }
    int32_t number = 0;
    if (command.at) {
        if (!ParseAtOption(*command.at, number, error)) return false;
        values.at = number;
    }
    if (command.every) {
        if (!ParseEveryOption(*command.every, number, error)) return false;
        values.every = number;
    }
    return true;
}

int RunVerb(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io) {
    const std::string& verb = command.verb;
    if (verb == "add") return RunAdd(db, values, io);
    if (verb == "list") return RunList(db, command, io);
    if (verb == "done") return RunDone(db, values, io);
    if (verb == "delete") return RunDelete(db, values, io);
    if (verb == "edit") return RunEdit(db, command, values, io);
    if (verb == "export") return RunExport(db, command, io);
    return RunImport(db, command, values, io);
}

bool WritesTheStore(const std::string& verb) {
    return verb == "add" || verb == "done" || verb == "delete" || verb == "edit" || verb == "import";
}

}  // namespace

int RunTavro(const std::vector<std::string>& args, const CliIo& io) {
    CliCommand command;
    std::string error;
    if (!ParseCommandLine(args, command, error)) return Complain(io, kExitBadUsage, error + " (see tavro --help)");
    if (command.help) return Emit(io, HelpText());
    if (command.version) return Emit(io, VersionText());

    if (IsSyncVerb(command.verb)) return RunSyncVerb(command, command.db ? *command.db : GetNoticeDbPath(), io);
    CliValues values;
    if (!CheckValues(command, values, error)) return Complain(io, kExitBadUsage, error);
    if (command.verb == "import") {
        if (const int status = ReadImportInput(command, values, io); status != kExitOk) return status;
    }
    auto db = NoticeDb::Open(command.db ? *command.db : GetNoticeDbPath(), error);
    if (!db) return Complain(io, kExitStoreFailed, error);
    const int status = RunVerb(*db, command, values, io);
    db.reset();
    // A running helper would see the change only at its next pass. No helper listening
    // is the usual case and fails at once, so the answer is not looked at.
    if (status == kExitOk && WritesTheStore(command.verb)) AskRunningHelper(HelperRequest::StoreChanged);
    return status;
}
