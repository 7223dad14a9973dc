// SPDX-License-Identifier: MIT
// Text conversions of the settings file. Narrow text is UTF-8 on this platform,
// so the code-page steps are identities.
#pragma once

#include <string>

// Percent-encodes `text` into `out` (capacity bytes, terminator included).
// Returns non-zero on success, 0 on failure. Never writes half an escape.
int UrlEncodeAnsi(const char* text, char* out, int capacity, int upper);

// Decodes `text` into `out` (capacity bytes, terminator included). A stray '%'
// near the end never reads past the input. Returns non-zero on success.
int UrlDecodeToAnsi(const char* text, char* out, int capacity);

// Whether `text` is made only of what UrlEncodeAnsi writes: unreserved characters,
// '+' and escapes of two hexadecimal digits (either case), none of them a zero byte.
bool IsUrlEncoded(const std::string& text);

// Wide (UTF-16) text to narrow text; invalid code units become U+FFFD.
std::string WideToAnsi(const std::u16string& text);
// Narrow text to wide text; invalid bytes become U+FFFD.
std::u16string AnsiToWideString(const std::string& text);
