// SPDX-License-Identifier: MIT
// Whole calendar files in and out. Errors are one line naming the file and the cause.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// More than `limit` bytes is refused without reading the rest.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& error, size_t limit = SIZE_MAX);
bool ReadWholeStream(std::FILE* in, const std::string& name, std::string& text, std::string& error,
                     size_t limit = SIZE_MAX);

// A regular file is replaced only once all of `text` is on disk, so a failed write
// keeps what was there; anything else (a pipe, a device) is written in place.
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error);
