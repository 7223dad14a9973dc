// SPDX-License-Identifier: MIT
// Where a program path splits into folder and file name.
#pragma once

#include <cstddef>
#include <string_view>

// Position of the last '\' or '/' in `path`, scanning from the end; npos when there is none.
std::size_t FindLastSeparator(std::string_view path);
