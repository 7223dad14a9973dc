// SPDX-License-Identifier: MIT
#include "cli/account_verbs.h"

#include <json/json.h>

#include <QUrl>

#include "cli/followed_verbs.h"
#include "sync/dav_client.h"
#include "sync/dav_url.h"
#include "sync/password_source.h"
#include "sync/sync_account.h"

namespace {

// Carries out the account subcommands: RunAccount checks which options fit and dispatches to Add,
// List or Remove. Each of these checks its input, calls the sync layer and ends in Emit or
// Complain, whose return value becomes the exit status. Usage mistakes give kExitBadUsage and
// failures of the sync layer kExitStoreFailed. Results go to the output stream, complaints and
// warnings to the error stream.
int StatusOf(SyncFailure failure) { return failure == SyncFailure::None ? kExitOk : kExitStoreFailed; }

bool ReadPasswordLine(const CliIo& io, std::string& password) {
    char buffer[4096];
    if (std::fgets(buffer, sizeof buffer, io.in) == nullptr) return false;
    password = buffer;
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
    // Only the line ending is stripped, so spaces stay part of the password. An empty line counts
    // as no password.
    return !password.empty();
}

// The engine's refusal, with what to do about it here.
std::string WithAdvice(const AccountOutcome& outcome) {
    switch (outcome.hint) {
    case AccountHint::None: return outcome.error;
    case AccountHint::TrustTheCertificate:
        return outcome.error + "; if it is the server's own certificate, accept it with --certificate " +
               outcome.untrustedSha256;
    case AccountHint::NameACalendar: return outcome.error + ": choose one with --calendar NAME";
    case AccountHint::GiveTheCalendarUrl: return outcome.error + ": give the calendar's own URL instead";
    }
    return outcome.error;
}

int Add(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    if (command.operands.size() != 2) return Complain(io, kExitBadUsage, "'account add' takes the server's URL");
    QUrl server;
    QString userInUrl;
    QString why;
    // Refused before anything else: a password typed into the address is never stored or shown.
    if (!ParseServerAddress(command.operands[1], server, userInUrl, why)) {
        return Complain(io, kExitStoreFailed, why.toStdString());
    }
    if ((!command.user || command.user->empty()) && userInUrl.isEmpty()) {
        return Complain(io, kExitBadUsage,
                        "'account add' needs --user NAME (or the user in the URL, https://NAME@host/)");
    }
    if (command.passwordStdin == command.passwordCommand.has_value()) {
        return Complain(io, kExitBadUsage, "'account add' needs one of --password-command CMD and --password-stdin");
    }
    if (command.certificate && NormalizeFingerprint(QString::fromStdString(*command.certificate)).isEmpty()) {
        return Complain(io, kExitBadUsage,
                        "--certificate: " + MalformedFingerprint(*command.certificate) +
                            " (as 'openssl x509 -noout -fingerprint -sha256' prints it)");
    }
    AccountRequest request;
    request.dbPath = dbPath;
    request.url = command.operands[1];
    request.user = command.user.value_or("");
    request.calendar = command.calendar.value_or("");
    request.certificateSha256 = command.certificate.value_or("");
    if (command.passwordStdin) {
        std::string password;
        if (!ReadPasswordLine(io, password)) return Complain(io, kExitBadUsage, "no password on standard input");
        request.password = password;
    } else {
        request.passwordCommand = *command.passwordCommand;
    }
    const AccountOutcome outcome = AddAccount(request);
    if (!outcome.ok()) return Complain(io, StatusOf(outcome.failure), WithAdvice(outcome));
    return Emit(io, "calendar \"" + outcome.account.calendarName + "\" at " + outcome.account.calendarUrl +
                        (outcome.createdCalendar ? " (created)" : "") + "\n");
}

int List(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    std::optional<SyncAccount> account;
    std::string error;
    if (!ReadStoreAccount(dbPath, account, error)) return Complain(io, kExitStoreFailed, error);
    const std::string password = !account                                    ? ""
                                 : account->passwordSource == kKeyringSource ? "secret service"
                                                                             : "command";
    if (command.json) {
        Json::Value array(Json::arrayValue);
        if (account) {
            Json::Value item(Json::objectValue);
            item["url"] = ShownAddress(account->url).toStdString();
            item["user"] = account->user;
            item["calendar"] = account->calendarName;
            item["calendar_url"] = ShownAddress(account->calendarUrl).toStdString();
            item["password"] = password;
            array.append(item);
        }
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        writer["emitUTF8"] = true;
        return Emit(io, Json::writeString(writer, array) + '\n');
    }
    if (!account) return kExitOk;
    return Emit(io, account->user + " at " + ShownAddress(account->url).toStdString() + ": calendar \"" +
                        account->calendarName + "\" at " + ShownAddress(account->calendarUrl).toStdString() +
                        ", password from the " + password + "\n");
}

int Remove(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    if (command.operands.size() != 1) return Complain(io, kExitBadUsage, "'account remove' takes no operands");
    std::string error;
    std::string warning;
    if (!RemoveAccount(dbPath, error, warning)) return Complain(io, kExitStoreFailed, error);
    // The account is already removed at this point, so the warning is printed but its status is
    // dropped; the exit status comes from Emit below.
    if (!warning.empty()) Complain(io, kExitOk, warning);
    return Emit(io, "removed the account; the reminders stay\n");
}

}  // namespace

int RunAccount(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    const std::string& what = command.operands[0];
    const bool adding = what == "add";
    if (!adding &&
        (command.user || command.passwordCommand || command.passwordStdin || command.calendar || command.certificate)) {
        return Complain(io, kExitBadUsage,
                        "only 'account add' takes --user, --password-*, --calendar or --certificate");
    }
    if (adding) return Add(command, dbPath, io);
    if (what == "list") {
        if (command.operands.size() != 1) return Complain(io, kExitBadUsage, "'account list' takes no operands");
        return List(command, dbPath, io);
    }
    if (what == "remove") return Remove(command, dbPath, io);
    if (what == "calendars" || what == "follow" || what == "unfollow") return RunAccountCalendars(command, dbPath, io);
    return Complain(io, kExitBadUsage,
                    "unknown account command '" + what + "' (add, list, remove, calendars, follow or unfollow)");
}
