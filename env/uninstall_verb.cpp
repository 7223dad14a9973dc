// SPDX-License-Identifier: MIT
#include "env/uninstall_verb.h"

// The size is tested first, so a start without arguments never reads args[1].
bool IsUninstallVerb(const std::vector<std::string>& args) {
    return args.size() > 1 && args[1].starts_with("uninstall");
}
