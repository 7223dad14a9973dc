// SPDX-License-Identifier: MIT
// The one verb of TavroHelper's command line. No Qt here.
#pragma once

#include <string>
#include <vector>

// True when the second argument (the first is the program) begins with "uninstall",
// in this case; further arguments are ignored.
bool IsUninstallVerb(const std::vector<std::string>& args);
