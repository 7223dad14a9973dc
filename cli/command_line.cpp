// SPDX-License-Identifier: MIT
#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>

namespace {

enum Option {
    kDb = 1000,
    kAt,
    kEvery,
    kText,
    kAll,
    kJson,
    kRepeat,
    kUser,
    kPasswordCommand,
    kPasswordStdin,
    kCalendar,
    kCertificate,
    kConfirmDeletes,
    kName
};

constexpr option kOptions[] = {
    {"db", required_argument, nullptr, kDb},
    {"at", required_argument, nullptr, kAt},
    {"every", required_argument, nullptr, kEvery},
    {"text", required_argument, nullptr, kText},
    {"all", no_argument, nullptr, kAll},
    {"json", no_argument, nullptr, kJson},
    {"repeat", required_argument, nullptr, kRepeat},
    {"user", required_argument, nullptr, kUser},
    {"password-command", required_argument, nullptr, kPasswordCommand},
    {"password-stdin", no_argument, nullptr, kPasswordStdin},
    {"calendar", required_argument, nullptr, kCalendar},
    {"certificate", required_argument, nullptr, kCertificate},
    {"confirm-deletes", no_argument, nullptr, kConfirmDeletes},
    {"name", required_argument, nullptr, kName},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

struct VerbRule {
    const char* verb;
    size_t minOperands;
    size_t maxOperands;
    const char* operandName;
    // Unused places are zero, which is no option's id. "account" fills all six, so a seventh
    // option there needs a larger array.
    std::array<int, 6> options;  // besides --db
};

constexpr VerbRule kVerbs[] = {
    {"add", 1, 1, "the reminder text", {kAt, kEvery, kRepeat}},
    {"list", 0, 0, "", {kAll, kJson, 0}},
    {"done", 1, 1, "a reminder ID", {0, 0, 0}},
    {"delete", 1, 1, "a reminder ID", {0, 0, 0}},
    {"snooze", 2, 3, "a reminder ID and a time", {0, 0, 0}},
    {"edit", 1, 1, "a reminder ID", {kText, kAt, kEvery, kRepeat}},
    {"export", 0, 1, "one file", {0, 0, 0}},
    {"import", 1, 1, "a file (or - for standard input)", {0, 0, 0}},
    {"account",
     1,
     2,
     "add URL, list, remove, calendars, follow NAME or unfollow NAME",
     {kUser, kPasswordCommand, kPasswordStdin, kCalendar, kCertificate, kJson}},
    {"sync", 0, 0, "", {kJson, kConfirmDeletes}},
    {"subscribe", 1, 1, "a calendar's address", {kName}},
    {"subscriptions", 0, 0, "", {kJson}},
    {"unsubscribe", 1, 1, "a subscription's address or name", {0}},
};

const char* OptionName(int id) {
    for (const option& o : kOptions) {
        if (o.val == id) return o.name;
    }
    return "";
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CliCommand& command, std::string& error) {
    command = {};
    std::vector<std::string> storage;
    storage.reserve(args.size() + 1);
    storage.push_back("tavro");
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : storage) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<int> given;
    opterr = 0;
    optind = 0;  // glibc: start a fresh scan
    int id;
    while ((id = getopt_long(static_cast<int>(argv.size() - 1), argv.data(), ":hV", kOptions, nullptr)) != -1) {
        const std::string word = argv[optind - 1];
        switch (id) {
        case '?':
            error = "unknown option " + (optopt ? std::string("-") + static_cast<char>(optopt) : word);
            return false;
        case ':': error = "option " + word + " needs a value"; return false;
        case 'h': command.help = true; break;
        case 'V': command.version = true; break;
        case kDb: command.db = optarg; break;
        case kAt: command.at = optarg; break;
        case kEvery: command.every = optarg; break;
        case kText: command.text = optarg; break;
        case kAll: command.all = true; break;
        case kJson: command.json = true; break;
        case kRepeat: command.repeat = optarg; break;
        case kUser: command.user = optarg; break;
        case kPasswordCommand: command.passwordCommand = optarg; break;
        case kPasswordStdin: command.passwordStdin = true; break;
        case kCalendar: command.calendar = optarg; break;
        case kCertificate: command.certificate = optarg; break;
        case kConfirmDeletes: command.confirmDeletes = true; break;
        case kName: command.name = optarg; break;
        }
        if (id >= kDb) given.push_back(id);
    }
    for (int i = optind; i < static_cast<int>(argv.size() - 1); ++i) command.operands.push_back(argv[i]);
    if (command.db && command.db->empty()) {
        // SQLite would take "" for a private temporary store and lose every change.
        error = "option --db needs a file name";
        return false;
    }
    if (command.help || command.version) return true;
    if (command.operands.empty()) {
        error = "no command given";
        return false;
    }
    command.verb = command.operands.front();
    command.operands.erase(command.operands.begin());
    const VerbRule* rule =
        std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const VerbRule& r) { return command.verb == r.verb; });
    if (rule == std::end(kVerbs)) {
        error = "unknown command '" + command.verb + "'";
        return false;
    }
    for (int option : given) {
        if (option == kDb || std::find(rule->options.begin(), rule->options.end(), option) != rule->options.end())
            continue;
        error = "option --" + std::string(OptionName(option)) + " does not apply to '" + command.verb + "'";
        return false;
    }
    const size_t count = command.operands.size();
    if (count < rule->minOperands || count > rule->maxOperands) {
        error = "'" + command.verb + "' takes " +
                (rule->maxOperands == 0 ? std::string("no operands") : std::string(rule->operandName));
        return false;
    }
    if (command.verb == "edit" && !command.text && !command.at && !command.every && !command.repeat) {
        error = "'edit' needs --text, --at, --every or --repeat";
        return false;
    }
    return true;
}
