// SPDX-License-Identifier: MIT
#include "stopwatch/time_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "stopwatch/lap_clock.h"

namespace lapsa {
namespace {

// Set by the first write attempt of the process and never cleared.
bool s_bLogStarted = false;

// The log opened for appending, emptied first when `truncate`; -1 when it cannot be had.
// The name is never followed: a link left in its place (or a second name of another
// file) would have the first line of a run empty a file that is not the log, so such a
// name is replaced by a file of our own. What is not a plain file (a folder, a pipe that
// would block the window) is left alone.
int OpenLogFile(const std::string& path, bool truncate) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != ELOOP || ::unlink(path.c_str()) != 0) return -1;
            continue;
        }
        struct stat st {};
        const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (plain && st.st_nlink == 1 && (!truncate || ::ftruncate(fd, 0) == 0)) return fd;
        ::close(fd);
        if (!plain || st.st_nlink == 1 || ::unlink(path.c_str()) != 0) return -1;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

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
    const int fd = OpenLogFile(path, !logStarted);
    logStarted = true;
    if (fd < 0) return false;
    const bool written = WriteAll(fd, line);
    return ::close(fd) == 0 && written;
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
