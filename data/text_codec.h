// SPDX-License-Identifier: MIT
// Text conversions of the settings file. "Ansi" in the names below means the
// narrow text the settings document is written in, which is UTF-8 here; the names stay
// because the settings format and its callers are defined in their terms.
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

// Wide (UTF-16) text to UTF-8; invalid code units become U+FFFD.
std::string WideToAnsi(const std::u16string& text);
// UTF-8 to wide text; invalid bytes become U+FFFD.
std::u16string Utf8ToWideString(const std::string& text);
