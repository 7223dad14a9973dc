// SPDX-License-Identifier: MIT
// The verbs that change or show single reminders: add, list, done, delete, edit.
#pragma once

#include "cli/cli_io.h"
#include "cli/command_line.h"

class NoticeDb;

int RunAdd(NoticeDb& db, const CliValues& values, const CliIo& io);
int RunList(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io);
int RunDone(NoticeDb& db, const CliValues& values, const CliIo& io);
int RunDelete(NoticeDb& db, const CliValues& values, const CliIo& io);
int RunEdit(NoticeDb& db, const CliCommand& command, const CliValues& values, const CliIo& io);
