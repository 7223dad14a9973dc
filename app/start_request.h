// SPDX-License-Identifier: MIT
// What a start of TavroHelper is asked to do, read from its command line before any
// window exists. Qt Core only.
#pragma once

#include <string>
#include <vector>

enum class StartRequest {
    Run,
    Uninstall,
    Help,
    Version,
    QuickAdd  // the quick add: the running helper's, or a helper started with it open
};

// The uninstall verb (second argument) comes first; then -h/--help, -V/-v/--version and
// --quick-add. Anything else, unknown options included, starts the helper.
StartRequest ReadStartRequest(const std::vector<std::string>& args);

// What --help and --version print.
std::string HelpText();
std::string VersionText();
