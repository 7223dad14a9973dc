// Full paths of the two data files in the per-user data folder. Each is built
// on first call (creating the folder when missing) and cached for the process.
#pragma once

#include <string>

std::string GetNoticeDbPath();
std::string GetConfigDbPath();
