// SPDX-License-Identifier: MIT
// The calendars followed one way: `tavro account calendars [--json]`, `account follow
// NAME`, `account unfollow NAME`, `subscribe URL [--name NAME]`, `subscriptions [--json]`
// and `unsubscribe URL|NAME`.
#pragma once

#include <string>

#include "cli/cli_io.h"
#include "cli/command_line.h"

// `command.operands[0]` is calendars, follow or unfollow.
int RunAccountCalendars(const CliCommand& command, const std::string& dbPath, const CliIo& io);
int RunSubscriptionVerb(const CliCommand& command, const std::string& dbPath, const CliIo& io);
