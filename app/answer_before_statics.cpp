// SPDX-License-Identifier: MIT
// --help and --version, answered before any static object of the program is built. The
// process-wide reminder store (reminders/process_objects.cpp) opens, and on a first run
// creates, the user's notice.db as it is constructed, and an answer must touch no file.
// A start that runs is left exactly as it was: the store still opens before main and the
// application object inside it. (Opening the store lazily instead would give it a second,
// unopened state that every user of the process-wide objects would have to respect.)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/start_request.h"
#include "platform/platform.h"

namespace {

struct AnswerBeforeStatics {
    AnswerBeforeStatics() {
        // The command line as main will get it; where it cannot be read, main answers.
        const StartRequest request = ReadStartRequest(platform::CommandLineArguments());
        if (request != StartRequest::Help && request != StartRequest::Version) return;
        const std::string text = request == StartRequest::Help ? HelpText() : VersionText();
        const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
        // Nothing has been built that needs taking down.
        std::_Exit(written ? 0 : 1);
    }
};

// The first of the program's own static objects to be built (101 is the first priority
// left to programs); every object without a priority comes after it.
const AnswerBeforeStatics g_answerBeforeStatics __attribute__((init_priority(101)));

}  // namespace
