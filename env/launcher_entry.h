// SPDX-License-Identifier: MIT
// The user's launcher entry, which takes the place of the taskbar pin: the entry
// shipped as skin/TavroHelper.desktop with the pictures, installed into
// $XDG_DATA_HOME/applications under the application id, with Exec pointing at this
// program. No Qt GUI here.
#pragma once

#include <string>

// ProgramSkinRoot() + "skin/TavroHelper.desktop".
std::string ShippedLauncherEntryPath();
// DataHome() + "/applications/io.github.tavro.TavroHelper.desktop".
std::string InstalledLauncherEntryPath();

// Installs `shipped` at `installed`, started by `program`; the folder is made when
// missing and the file replaced atomically (left alone when already up to date); an
// entry of the earlier name "TavroHelper.desktop" beside it is removed.
// False when `shipped` cannot be read or is no desktop entry, or the write fails.
bool InstallLauncherEntry(const std::string& shipped, const std::string& program, const std::string& installed);

// Removes `installed` and an entry of the earlier name beside it; true also when
// there was nothing to remove.
bool RemoveLauncherEntry(const std::string& installed);
