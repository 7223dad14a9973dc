// SPDX-License-Identifier: MIT
#include "data/visible_text.h"

#include <cstdio>

#include "data/utf8_check.h"

namespace {

// Walks text one UTF-8 sequence at a time, copying ordinary characters and writing the ones a
// terminal would act on as printable escapes. The excerpt first finds a cut on a sequence boundary
// and only then escapes that part, so its limit counts input bytes and the result can be longer.
bool IsBidiControl(char32_t cp) { return (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069); }

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

bool IsHostileCodePoint(char32_t cp) {
    if (cp == '\t' || cp == '\n') return false;
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || IsBidiControl(cp);
}

std::string VisibleText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i, cp);
        if (length == 0) {
            out += Hex("\\x%02x", static_cast<unsigned char>(text[i]));
            ++i;
            continue;
        }
        switch (cp) {
        // Doubled, so that a backslash followed by "n" in the input stays distinct from an escaped
        // line feed.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (cp < 0x20 || cp == 0x7F) {
                out += Hex("\\x%02x", static_cast<unsigned>(cp));
            } else if (IsHostileCodePoint(cp)) {
                out += Hex("\\u{%04x}", static_cast<unsigned>(cp));
            } else {
                out.append(text.substr(i, length));
            }
        }
        i += length;
    }
    return out;
}

std::string QuotedExcerpt(std::string_view text, size_t limit) {
    size_t end = 0;
    char32_t cp;
    while (end < text.size() && end < limit) {
        const size_t length = Utf8SequenceAt(text, end, cp);
        // The limit is tested before the step, so the last character may pass it: with limit 2,
        // "a€" moves `end` from 1 to 4.
        end += length == 0 ? 1 : length;
    }
    return "\"" + VisibleText(text.substr(0, end)) + (end < text.size() ? "...\"" : "\"");
}
