// SPDX-License-Identifier: MIT
#include "reminders/stopwatch_launch.h"

#include "platform/platform.h"
#include "env/skin_folder.h"
#include "env/module_paths.h"
#include "env/toolkit_variables.h"

std::string StopwatchWorkingDir(const std::string& programDir, bool portable) {
    // A portable folder that cannot be written falls through to the data folder; when there is no
    // data folder either, the program's folder is returned even if it is read-only.
    if (portable && platform::IsWritableDir(programDir)) return programDir;
    const std::string data = platform::DataDir();
    return data.empty() ? programDir : data;
}

bool StartProcess(const std::string& path) {
    if (path.empty()) return false;
    const std::string dir = GetModuleDir();
    const WithoutToolkitVariables sessionEnvironment;
    platform::SpawnDetached(path, {}, StopwatchWorkingDir(dir, ProgramSkinRoot().besideProgram));
    return true;
}

// The name is appended without a separator, so GetModuleDir() has to end in one.
bool LaunchStopwatch() { return StartProcess(std::string(GetModuleDir()) + "lapsa"); }
