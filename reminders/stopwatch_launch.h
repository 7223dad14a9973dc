// Starting the stopwatch program beside the helper. No Qt here.
#pragma once

#include <string>

// Starts `path` as a new process with no arguments and does not wait for it. Its
// working folder is the helper's folder, or the user's data folder where the helper's
// folder is not writable (an installed program), so laps are never lost. Returns true
// whether or not the process could be started, as nothing acts on the result.
bool StartProcess(const std::string& path);

// The stopwatch in the helper's folder.
bool LaunchStopwatch();

// Where the stopwatch writes its lap log.
std::string StopwatchWorkingDir(const std::string& programDir);
