// SPDX-License-Identifier: MIT
#include "platform/warning.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace platform {

void Warn(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line = std::string(program_invocation_short_name) + ": ";
    const size_t start = line.size();
    if (length > 0) {
        line.resize(start + static_cast<size_t>(length) + 1);
        std::vsnprintf(line.data() + start, static_cast<size_t>(length) + 1, format, args);
        line.back() = '\n';
    } else {
        line += '\n';
    }
    va_end(args);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace platform
