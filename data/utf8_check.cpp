// SPDX-License-Identifier: MIT
#include "data/utf8_check.h"

// Decodes one sequence at a time: the lead byte gives the length and the top bits, and each
// continuation byte adds six more. The other two functions walk a text by the returned length. On
// 0 the validity check stops at once, while the replacing copy puts in one U+FFFD and goes on.
// `pos` must lie inside the text, because the lead byte is read before any bounds test.
size_t Utf8SequenceAt(std::string_view text, size_t pos, char32_t& cp) {
    const auto c = static_cast<unsigned char>(text[pos]);
    size_t length;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        length = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    if (pos + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 80 decode to 0 with length 2, below the 0x80 that two bytes must reach, so they
    // are refused.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i, cp);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string WithReplacementCharacters(std::string_view text, bool* replaced) {
    std::string out;
    out.reserve(text.size());
    bool any = false;
    char32_t cp;
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceAt(text, i, cp);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            any = true;
            // One byte only, so that a good character after a broken lead byte survives: E2 41
            // becomes U+FFFD and then "A".
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (replaced) *replaced = any;
    return out;
}
