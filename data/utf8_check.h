// SPDX-License-Identifier: MIT
// Whether narrow text is well-formed UTF-8, the one encoding the stored text uses.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Refuses overlong forms, surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The length of the well-formed sequence at `pos`, with its code point; 0 when the
// bytes there are not one.
size_t Utf8SequenceAt(std::string_view text, size_t pos, char32_t& codePoint);

// `text` with every byte that is not part of a well-formed sequence as U+FFFD;
// `replaced` tells whether there was one.
std::string WithReplacementCharacters(std::string_view text, bool* replaced = nullptr);
