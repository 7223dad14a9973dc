// SPDX-License-Identifier: MIT
// export and import: the store to and from iCalendar.
#pragma once

#include "cli/cli_io.h"
#include "cli/command_line.h"

class NoticeDb;

int RunExport(NoticeDb& db, const CliCommand& command, const CliIo& io);
// `values.calendar` holds the input, read and checked before the store was opened.
int RunImport(NoticeDb& db, const CliValues& values, const CliIo& io);

// Reads and checks the import's input (a file or "-" for standard input) into `values`:
// a refused file is bad usage, and the store is never opened for it. For a store that
// does not exist yet (`storeExists` false) every item is read too, so that a file
// refused for one of them leaves no store behind.
int ReadImportInput(const CliCommand& command, bool storeExists, CliValues& values, const CliIo& io);
