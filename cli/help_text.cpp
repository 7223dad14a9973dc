// SPDX-License-Identifier: MIT
#include "cli/help_text.h"

// Holds the two fixed texts that RunTavro prints as they are and then exits, so both end in their
// own line break. HelpText is one literal: the compiler joins the quoted pieces without adding
// anything, so each line needs its own \n, and the columns are lined up by the spaces inside the
// quotes. The intervals, time forms and exit statuses are written out by hand, so a change to
// ParseEveryOption, ParseAtOption or the exit codes has to be carried over here.
std::string HelpText() {
    return "Usage: tavro [--db FILE] COMMAND [ARGUMENTS]\n"
           "Adds, lists and changes TavroHelper's reminders, and moves them to and from iCalendar files.\n"
           "A running TavroHelper is told of each change at once.\n"
           "\n"
           "Commands:\n"
           "  add TEXT [--at TIME] [--every MINUTES|none] [--repeat RULE]\n"
           "                      add a reminder that first pops up at TIME (default: one\n"
           "                      interval from now), then every 5, 10, 15, 20, 30 or 60\n"
           "                      minutes (default 5); RULE: daily, weekly, monthly, yearly\n"
           "                      or an RRULE value; prints its ID\n"
           "  list [--all] [--json] pending reminders (--all: finished ones too): ID, next due\n"
           "                      time, interval in minutes, text, rule; --json: one JSON array\n"
           "  done ID             mark a reminder finished; a repeating one moves to its next\n"
           "                      occurrence\n"
           "  delete ID           delete a reminder\n"
           "  edit ID [--text TEXT] [--at TIME] [--every MINUTES|none]\n"
           "                      change a reminder; --at sets its next due time exactly\n"
           "  export [FILE|-]     write every reminder as an iCalendar file (default: standard output)\n"
           "  import FILE|-       read the to-dos and events of an iCalendar file; importing again\n"
           "                      merges, keeping what was changed here\n"
           "\n"
           "TIME: \"2026-12-24 17:30\", ISO 8601 (2026-12-24T17:30+08:00), 17:30, +10m, +2h, +1d,\n"
           "      \"tomorrow 09:00\", \"明天 09:00\", \"后天 8:30\", \"monday 9:00\", \"周一 9:00\"\n"
           "\n"
           "Options:\n"
           "  --db FILE           use this reminder store instead of the user's notice.db\n"
           "  -h, --help          show this help\n"
           "  -V, --version       show the version\n"
           "\n"
           "Exit status: 0 success, 1 the store (or a file being written) failed, 2 bad usage\n"
           "or an unreadable calendar.\n";
}

// TAVRO_VERSION has to be a macro that expands to a quoted string, because it is joined to its
// neighbours as a literal. A bare number would not compile.
std::string VersionText() { return "tavro " TAVRO_VERSION "\n"; }
