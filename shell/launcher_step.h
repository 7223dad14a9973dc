// SPDX-License-Identifier: MIT
// The user's launcher entry at each start: installed from the one shipped beside the
// program, or removed by the uninstall verb.
#pragma once

// True for the uninstall verb (the second argument begins with "uninstall").
bool IsUninstallStart();
// Removes the user's entry and returns true for the uninstall verb; otherwise installs
// the shipped entry, where there is one, and returns false.
bool ApplyLauncherEntryStep();
