// SPDX-License-Identifier: MIT
// A module of ours (a shared library whose one entry point returns its call table),
// loaded from beside the program (a build tree or a portable folder) or from the
// installed module folder. A loaded module stays for the life of the process.
#pragma once

#include <string>

// The call table `entry` of module `file` returns; null, with `error` naming the cause,
// when it cannot be loaded.
const void* LoadModuleCalls(const char* file, const char* entry, std::string& error);
