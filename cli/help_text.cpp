// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

std::string HelpText() {
    return "Usage: tavro [--db FILE] COMMAND [ARGUMENTS]\n"
           "Adds, lists and changes TavroHelper's reminders, and moves them to and from iCalendar files.\n"
           "A running TavroHelper is told of each change at once.\n"
           "\n"
           "Commands:\n"
           "  add TEXT [--at \"YYYY-MM-DD HH:MM[:SS]\"] [--every MINUTES|none]\n"
           "                      add a reminder, first due at the time (default now) plus\n"
           "                      the interval (5, 10, 15, 20, 30 or 60 minutes; default 5);\n"
           "                      prints its ID\n"
           "  list [--all] [--json] pending reminders (--all: finished ones too): ID, next due\n"
           "                      time, interval in seconds, text; --json: one JSON array\n"
           "  done ID             mark a reminder finished\n"
           "  delete ID           delete a reminder\n"
           "  edit ID [--text TEXT] [--at TIME] [--every MINUTES|none]\n"
           "                      change a reminder; --at sets its next due time exactly\n"
           "  export [FILE|-]     write every reminder as an iCalendar file (default: standard output)\n"
           "  import FILE|-       read the to-dos and events of an iCalendar file; a file imported\n"
           "                      before updates its reminders instead of adding them again\n"
           "\n"
           "Options:\n"
           "  --db FILE           use this reminder store instead of the user's notice.db\n"
           "  -h, --help          show this help\n"
           "  -V, --version       show the version\n"
           "\n"
           "Exit status: 0 success, 1 the store (or a file being written) failed, 2 bad usage\n"
           "or an unreadable calendar.\n";
}

std::string VersionText() { return "tavro " TAVRO_VERSION "\n"; }
