// SPDX-License-Identifier: MIT
// Where the helper's pictures are: the folder that holds "skin". Callers append the
// relative names of skin_files.h to it, as they would to the program's own folder.
#pragma once

#include <string>

struct SkinRoot {
    std::string dir;             // ends with '/'; empty when no skin folder was found
    bool besideProgram = false;  // a build tree or a portable folder
};

// For a program in `programDir` (ending with '/'): its own folder when "skin" is there,
// else <programDir>../share/tavro (an installed, staged or relocated tree), else the
// first "tavro/skin" of the XDG data folders.
SkinRoot FindSkinRoot(const std::string& programDir);

// FindSkinRoot for the running program, looked up once. Without any skin folder it says
// so once on stderr and gives the program's folder, so the windows still come up.
const SkinRoot& ProgramSkinRoot();
std::u16string ProgramSkinRootW();
