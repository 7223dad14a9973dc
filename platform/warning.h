// SPDX-License-Identifier: MIT
// A warning on standard error, one line that starts with the program's name.
#pragma once

namespace platform {

// printf's format and arguments; the line is "<program>: <text>\n", written in one piece so
// that two threads' warnings do not mix.
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
