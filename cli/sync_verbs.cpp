// SPDX-License-Identifier: MIT
#include "cli/sync_verbs.h"

#include <unistd.h>

#include <QCoreApplication>
#include <json/json.h>

#include "cli/account_verbs.h"
#include "cli/followed_verbs.h"
#include "sync/sync_run.h"

namespace {

// Runs `tavro sync` and passes `tavro account` on to its own code, both under a Qt application
// that lives for the one call. RunSync fills the options from the command, lets the sync library
// do the work and gets back a report. A failed report becomes one complaint; a good one is printed
// by Summary for people or by SummaryJson for scripts.
std::string Lines(const char* label, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += std::string(label) + ": " + line + "\n";
    return text;
}

std::string Summary(const SyncReport& r) {
    return "up " + std::to_string(r.uploaded) + ", down " + std::to_string(r.downloaded) + ", deleted here " +
           std::to_string(r.deletedHere) + ", deleted on the server " + std::to_string(r.deletedOnServer) +
           ", merged " + std::to_string(r.merged) + ", conflicts " + std::to_string(r.conflicts.size()) + "\n" +
           Lines("conflict", r.conflicts) + Lines("skipped", r.skipped) + Lines("warning", r.warnings) +
           (r.followedChecked > 0 ? "followed calendars: " + std::to_string(r.followedChecked) + " checked, " +
                                        std::to_string(r.followedNotModified) + " unchanged, " +
                                        std::to_string(r.followedChanged) + " alarms changed\n"
                                  : "") +
           Lines("followed", r.followedFailures);
}

std::string SummaryJson(const SyncReport& r) {
    Json::Value value(Json::objectValue);
    value["uploaded"] = r.uploaded;
    value["downloaded"] = r.downloaded;
    value["deleted_here"] = r.deletedHere;
    value["deleted_on_server"] = r.deletedOnServer;
    value["merged"] = r.merged;
    value["requests"] = r.requests;
    value["full_listing"] = r.fullListing;
    value["conflicts"] = Json::Value(Json::arrayValue);
    for (const std::string& line : r.conflicts) value["conflicts"].append(line);
    value["skipped"] = Json::Value(Json::arrayValue);
    for (const std::string& line : r.skipped) value["skipped"].append(line);
    value["warnings"] = Json::Value(Json::arrayValue);
    for (const std::string& line : r.warnings) value["warnings"].append(line);
    value["followed_checked"] = r.followedChecked;
    value["followed_not_modified"] = r.followedNotModified;
    value["followed_changed"] = r.followedChanged;
    value["followed_failures"] = Json::Value(Json::arrayValue);
    for (const std::string& line : r.followedFailures) value["followed_failures"].append(line);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, value) + '\n';
}

int RunSync(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    SyncRunOptions options;
    options.dbPath = dbPath;
    options.allowMassDelete = command.confirmDeletes;
    // A person watching sees the first sync move; a script's error stream stays quiet.
    if (isatty(fileno(io.err))) {
        // `io` is captured by reference, so the callback must not outlive this call. It is used
        // while the sync runs below, and `options` goes away on return.
        options.progress = [&io](const std::string& line) { std::fprintf(io.err, "%s\n", line.c_str()); };
    }
    // This is the sync library's RunSync, told apart from the function around it by its single
    // argument.
    const SyncReport report = RunSync(options);
    if (!report.ok()) {
        std::string line = report.error;
        if (report.retryAfterSeconds) line += " (it asks to wait " + std::to_string(*report.retryAfterSeconds) + " s)";
        return Complain(io, kExitStoreFailed, line);
    }
    return Emit(io, command.json ? SummaryJson(report) : Summary(report));
}

}  // namespace

bool IsSyncVerb(const std::string& verb) {
    return verb == "sync" || verb == "account" || verb == "subscribe" || verb == "subscriptions" ||
           verb == "unsubscribe";
}

int RunSyncVerb(const CliCommand& command, const std::string& dbPath, const CliIo& io) {
    // The network and the secret service run on Qt's event loop; only these verbs start it.
    int argc = 1;
    char name[] = "tavro";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    if (command.verb == "sync") return RunSync(command, dbPath, io);
    if (command.verb == "account") return RunAccount(command, dbPath, io);
    return RunSubscriptionVerb(command, dbPath, io);
}
