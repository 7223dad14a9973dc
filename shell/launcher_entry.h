// The user's launcher entry, which takes the place of the taskbar pin: the entry
// shipped as skin/TavroHelper.desktop beside the program, installed into
// $XDG_DATA_HOME/applications with Exec pointing at this program. No Qt here.
#pragma once

#include <string>

// GetModuleDir() + "skin/TavroHelper.desktop".
std::string ShippedLauncherEntryPath();
// DataHome() + "/applications/TavroHelper.desktop".
std::string InstalledLauncherEntryPath();

// Installs `shipped` at `installed`, started by `program`; the folder is made when
// missing and the file replaced atomically (left alone when already up to date).
// False when `shipped` cannot be read or is no desktop entry, or the write fails.
bool InstallLauncherEntry(const std::string& shipped, const std::string& program,
                          const std::string& installed);

// Removes `installed`; true also when there was nothing to remove.
bool RemoveLauncherEntry(const std::string& installed);
