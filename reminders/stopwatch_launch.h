// SPDX-License-Identifier: MIT
// Starting the stopwatch program beside the helper. No Qt here.
#pragma once

#include <string>

// Starts `path` as a new process with no arguments and does not wait for it. Its
// working folder is the helper's folder when the helper runs with its pictures beside
// it (a build tree or a portable folder), else the user's data folder, so that laps
// never land in an installed bin/ folder nor get lost in a read-only one. Returns true
// whether or not the process could be started, as nothing acts on the result.
bool StartProcess(const std::string& path);

// The stopwatch in the helper's folder.
bool LaunchStopwatch();

// Where the stopwatch writes its lap log; `portable`: the pictures are beside the program.
std::string StopwatchWorkingDir(const std::string& programDir, bool portable = true);
