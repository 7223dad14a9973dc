// SPDX-License-Identifier: MIT
#include "data/text_codec.h"

#include <cstring>

namespace {

// Converts text to and from a percent-escaped form, byte by byte, and between UTF-16 and UTF-8.
// The encoder and IsUrlEncoded share this character set, so what one writes the other accepts; a
// space becomes '+', and other bytes, '_' included, become escapes. The two URL converters fill a
// caller's buffer and end it with a NUL, while the Unicode ones return strings and put U+FFFD in
// place of malformed input.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '~';
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Other characters keep the old arithmetic; stored files rely on nothing else.
    return static_cast<unsigned char>(c) - 48;
}

// Expects a valid code point; both checks, for surrogates and for range, are the caller's. U+4E2D
// takes the three-byte branch and gives E4 B8 AD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The 20 bits left after the subtraction are split in two halves: U+1F600 leaves 0xF600,
        // which gives D83D and DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

int UrlEncodeAnsi(const char* text, char* out, int capacity, int upper) {
    if (text == nullptr || out == nullptr || capacity <= 0) return 0;
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // One byte is held back for the final NUL. Text that does not fit is cut and the result is
    // still 1, unlike in UrlDecodeToAnsi.
    const int limit = capacity - 1;
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p && count < limit; ++p) {
        if (IsUnreserved(*p) || *p == ' ') {
            out[count++] = *p == ' ' ? '+' : static_cast<char>(*p);
        } else {
            if (count + 3 > limit) break;  // never half an escape
            out[count++] = '%';
            out[count++] = digits[*p >> 4];
            out[count++] = digits[*p & 0x0F];
        }
    }
    out[count] = '\0';
    return 1;
}

int UrlDecodeToAnsi(const char* text, char* out, int capacity) {
    if (text == nullptr || out == nullptr || capacity <= 0) return 0;
    const size_t length = std::strlen(text);
    int count = 0;
    for (size_t i = 0; i < length;) {
        // Checked only while input remains, so a result that exactly fills the buffer succeeds. On
        // failure `out` holds the part decoded so far.
        if (count >= capacity - 1) {  // the result would not fit
            out[count] = '\0';
            return 0;
        }
        char c = text[i];
        if (c == '%' && i + 2 < length) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter J. The mask keeps the sum within one byte
            // when the characters are not hex digits.
            out[count++] = static_cast<char>((HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])) & 0xFF);
            i += 3;
        } else {
            // A '%' without two characters after it (a hand-edited file) stays as it is.
            out[count++] = c == '+' ? ' ' : c;
            i += 1;
        }
    }
    out[count] = '\0';
    return 1;
}

bool IsUrlEncoded(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsUnreserved(c) || c == '+') continue;
        // Stricter than the decoder: both characters must be hex digits, and "%00" is refused
        // because its NUL would end the decoded C string early. Plain letters and the empty string
        // pass.
        if (c != '%' || i + 2 >= text.size() || !IsHexDigit(text[i + 1]) || !IsHexDigit(text[i + 2]) ||
            (text[i + 1] == '0' && text[i + 2] == '0')) {
            return false;
        }
        i += 2;
    }
    return true;
}

std::string WideToAnsi(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses the split in AppendUtf16: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra step of `i` skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToWideString(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = p[i];
        // The number of continuation bytes the lead byte announces; -1 marks a byte that cannot
        // start a sequence.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; valid && k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // The minimum for each length rejects overlong forms, such as C0 80 for 0. `valid` is
        // tested first because `extra` may be -1, which must not index kMin.
        if (valid && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (!valid) {
            AppendUtf16(out, 0xFFFD);
            // Moves on by one byte only, so a good character right after a broken lead byte is
            // kept: E4 41 gives U+FFFD and then A.
            i += 1;
        } else {
            AppendUtf16(out, cp);
            i += static_cast<size_t>(extra) + 1;
        }
    }
    return out;
}
