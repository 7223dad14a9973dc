// SPDX-License-Identifier: MIT
#include "shell/path_separator.h"

// Accepts either slash; npos when the path has neither.
std::size_t FindLastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
