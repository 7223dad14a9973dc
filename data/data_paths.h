// SPDX-License-Identifier: MIT
// Full paths of the two data files in the per-user data folder. Each is built
// on first call and cached for the process. The first of them creates the folder
// when missing, and takes others' rights off the folder and the files when ours.
#pragma once

#include <string>

std::string GetNoticeDbPath();
std::string GetConfigDbPath();
