// SPDX-License-Identifier: MIT
#include "env/path_separator.h"

// Accepts both kinds of separator: "a/b\c" gives 3.
std::size_t FindLastSeparator(std::string_view path) { return path.find_last_of("\\/"); }
