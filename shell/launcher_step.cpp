// SPDX-License-Identifier: MIT
#include "shell/launcher_step.h"

#include "env/launcher_entry.h"
#include "env/module_paths.h"
#include "env/uninstall_verb.h"
#include "platform/platform.h"

bool IsUninstallStart() { return IsUninstallVerb(platform::CommandLineArguments()); }

bool ApplyLauncherEntryStep() {
    if (IsUninstallStart()) {
        // The result is dropped: true reports the verb, not that the file went.
        RemoveLauncherEntry(InstalledLauncherEntryPath());
        return true;
    }
    // A failed install is ignored, so the start goes on without a new entry.
    InstallLauncherEntry(ShippedLauncherEntryPath(), ProgramPath(), InstalledLauncherEntryPath());
    return false;
}
