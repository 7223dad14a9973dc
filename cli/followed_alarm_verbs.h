// SPDX-License-Identifier: MIT
// done, snooze, edit and delete given an alarm of a followed calendar (f12): finishing and
// putting it off stay here, as the pop-up's answers do; changing or deleting it is refused,
// since the calendar it comes from is the one to change, and the next refresh would bring
// it back.
#pragma once

#include "cli/cli_io.h"
#include "cli/command_line.h"

class NoticeDb;

int RunFollowedAlarmVerb(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io);
