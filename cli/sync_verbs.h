// SPDX-License-Identifier: MIT
// `tavro sync` and the `account` verbs, on the CalDAV sync library. They open the store
// themselves (a sync holds it only between its network exchanges).
#pragma once

#include <string>

#include "cli/cli_io.h"
#include "cli/command_line.h"

bool IsSyncVerb(const std::string& verb);
int RunSyncVerb(const CliCommand& command, const std::string& dbPath, const CliIo& io);
