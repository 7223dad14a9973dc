// SPDX-License-Identifier: MIT
// Text from a file or the store, made safe to put on a terminal or into a one-line
// message: nothing in it can move the cursor, change colours, write the clipboard or
// hide what follows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Backslash, tab, line feed and carriage return as \\ \t \n \r; other C0 controls, DEL
// and bytes that are not UTF-8 as \xHH; C1 controls and the bidirectional overrides
// as \u{HHHH}. Everything else is kept.
std::string VisibleText(std::string_view text);

// The start of `text` in double quotes, made visible, at most about `limit` bytes of
// it and "..." when it goes on; never cut inside a character.
std::string QuotedExcerpt(std::string_view text, size_t limit = 40);

// Whether the code point is a control that a terminal acts on (C0 but tab and line
// feed, DEL, C1) or reorders text (the bidirectional embeddings and isolates).
bool IsHostileCodePoint(char32_t cp);
