#include "reminders/stopwatch_launch.h"

#include "platform/platform.h"
#include "shell/module_paths.h"

std::string StopwatchWorkingDir(const std::string& programDir) {
    if (platform::IsWritableDir(programDir)) return programDir;
    const std::string data = platform::DataDir();
    return data.empty() ? programDir : data;
}

bool StartProcess(const std::string& path) {
    if (path.empty()) return false;
    const std::string dir = GetModuleDir();
    platform::SpawnDetached(path, {}, StopwatchWorkingDir(dir));
    return true;
}

bool LaunchStopwatch() { return StartProcess(std::string(GetModuleDir()) + "lapsa"); }
