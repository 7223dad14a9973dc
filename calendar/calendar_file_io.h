// SPDX-License-Identifier: MIT
// Whole calendar files in and out. Errors are one line naming the file and the cause.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "calendar/calendar_output.h"

// More than `limit` bytes is refused without reading the rest.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error, size_t limit = SIZE_MAX);
bool ReadWholeStream(std::FILE* in, const std::string& name, std::string& text, std::string& error,
                     size_t limit = SIZE_MAX);

// A file written in pieces that replaces the one at its path only once all of it is on
// disk (Install), so a failed write keeps what was there; anything else (a pipe, a
// device) is written in place. Left without Install, the new file is removed.
class FileReplacement : public CalendarOutput {
public:
    FileReplacement() = default;
    ~FileReplacement() override;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Fails at once where the file cannot be written (a missing folder, no rights).
    bool Open(const std::string& path, std::string& error);
    bool Write(std::string_view text, std::string& error) override;
    bool Complete(std::string& error) override;
    bool Install(std::string& error);

private:
    bool Fail(std::string& error, int reason);

    std::string m_path;    // as given, for messages
    std::string m_target;  // the file a link names
    std::string m_temp;    // empty: written in place
    int m_fd = -1;
    bool m_installed = false;
};

// Text set aside in a temporary file that has no name (in $TMPDIR, else /tmp) and read
// back in order: an export's items wait there until the zones they use, which come
// first, are all known.
class TextSpool {
public:
    TextSpool() = default;
    ~TextSpool();
    TextSpool(const TextSpool&) = delete;
    TextSpool& operator=(const TextSpool&) = delete;

    bool Open(std::string& error);
    bool Append(std::string_view text, std::string& error);
    // Everything appended, handed to `out` a piece at a time.
    bool Replay(CalendarOutput& out, std::string& error);

private:
    int m_fd = -1;
    std::string m_folder;  // for messages
};

// All of `text` at once, as FileReplacement writes it.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);
