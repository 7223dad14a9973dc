// SPDX-License-Identifier: MIT
// The words of a `tavro` command line, checked for form only: which verb, its
// operands and options. What the values mean is checked by the verbs.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CliCommand {
    std::string verb;  // empty with --help or --version alone
    std::vector<std::string> operands;
    std::optional<std::string> db;
    std::optional<std::string> at;
    std::optional<std::string> every;
    std::optional<std::string> text;
    std::optional<std::string> repeat;
    // account and sync
    std::optional<std::string> user;
    std::optional<std::string> passwordCommand;
    std::optional<std::string> calendar;
    std::optional<std::string> certificate;
    std::optional<std::string> name;  // subscribe
    bool passwordStdin = false;
    bool confirmDeletes = false;
    bool all = false;
    bool json = false;
    bool help = false;
    bool version = false;
};

// `args` without the program name. False with a one-line `error` on bad usage.
bool ParseCommandLine(const std::vector<std::string>& args, CliCommand& command, std::string& error);
