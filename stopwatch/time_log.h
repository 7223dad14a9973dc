// SPDX-License-Identifier: MIT
// The lap log "time.txt": one line per reset, the first line of a run replacing
// whatever an earlier run left.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace lapsa {

inline constexpr char kTimeLogFile[] = "time.txt";

// The message of one line holds at most this many bytes less one; a longer one is cut.
inline constexpr std::size_t kLogMessageBufferSize = 10240;

std::string FormatLogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatLogMessageV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// "yyyy/mm/dd hh:mm:ss-tttt<TAB>message<CR><LF>", where tttt are the low four
// decimal digits of the millisecond tick, not the millisecond of the clock.
std::string TimeLogLine(const std::tm& local, uint32_t tick, std::string_view message);

// Writes `line` to `path`, opened and closed for this line alone: the file is
// truncated while `logStarted` is false and appended to after. `logStarted` turns
// true after the first attempt even when the file could not be opened, so a later
// line of the same run never wipes what was written. A link in the file's place, or a
// second name of another file, is replaced by a file of its own, so no other file is
// written or emptied. False when the line was dropped.
bool AppendTimeLogLine(const std::string& path, std::string_view line, bool& logStarted);

// Formats the message and logs it as one line to "time.txt" in the working directory,
// the first line of the process truncating the file. Failures drop the line quietly.
void WriteTimeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lapsa
