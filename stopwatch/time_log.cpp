// SPDX-License-Identifier: MIT
#include "stopwatch/time_log.h"

#include <cstdio>
#include <vector>

#include "stopwatch/lap_clock.h"

namespace lapsa {
namespace {

// Set by the first write attempt of the process and never cleared.
bool s_bLogStarted = false;

}  // namespace

std::string FormatLogMessageV(const char* format, va_list args) {
    std::vector<char> buffer(kLogMessageBufferSize);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    if (written < 0) return {};
    return buffer.data();
}

std::string FormatLogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = FormatLogMessageV(format, args);
    va_end(args);
    return message;
}

std::string TimeLogLine(const std::tm& local, uint32_t tick, std::string_view message) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d-%04u\t", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<unsigned>(tick % 10000));
    std::string line = stamp;
    line += message;
    line += "\r\n";
    return line;
}

bool AppendTimeLogLine(const std::string& path, std::string_view line, bool& logStarted) {
    std::FILE* file = std::fopen(path.c_str(), logStarted ? "a+" : "w+");
    logStarted = true;
    if (!file) return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    return std::fclose(file) == 0 && written;
}

void WriteTimeLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = FormatLogMessageV(format, args);
    va_end(args);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    AppendTimeLogLine(kTimeLogFile, TimeLogLine(local, BootTickCount(), message), s_bLogStarted);
}

}  // namespace lapsa
