// SPDX-License-Identifier: MIT
// `tavro account add URL --user NAME (--password-command CMD | --password-stdin)
// [--calendar NAME]`, `account list [--json]` and `account remove`.
#pragma once

#include <string>

#include "cli/cli_io.h"
#include "cli/command_line.h"

int RunAccount(const CliCommand& command, const std::string& dbPath, const CliIo& io);
