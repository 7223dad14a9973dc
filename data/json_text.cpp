// SPDX-License-Identifier: MIT
#include "data/json_text.h"

#include <memory>

// The settings text must be byte for byte what the styled writer gives; the
// newer builder API lays arrays out differently, so the older classes are used on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/reader.h>
#include <json/writer.h>

#include "data/text_codec.h"

namespace {

// Writes and reads the settings' JSON. StyledJsonText sends jsoncpp's output through
// JsonEscapesToUtf8, a single pass that tracks whether it is in a value, a string or a comment and
// decodes escapes only in strings. Parsing comes in two strengths: ParseJsonText takes what the
// lenient reader accepts, and IsSingleJsonValue tells whether a text also ends where its value
// does.
bool IsSurrogate(long unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code unit of a \uXXXX escape starting at json[i], or -1 when there is none.
long EscapedUnit(const std::string& json, size_t i) {
    // The length is tested first because `i` may lie past the end, as when JsonEscapesToUtf8 asks
    // about i + 6.
    if (i + 6 > json.size() || json[i] != '\\' || json[i + 1] != 'u') return -1;
    long unit = 0;
    for (size_t k = i + 2; k < i + 6; ++k) {
        const char c = json[k];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

}  // namespace

std::string StyledJsonText(const Json::Value& value) { return JsonEscapesToUtf8(Json::StyledWriter().write(value)); }

bool ParseJsonText(const std::string& text, Json::Value& value) {
    try {
        // This reader stops after the first value and does not complain of what follows it.
        return Json::Reader().parse(text, value, true);
    } catch (const Json::Exception&) {
        value = Json::Value();
        return false;
    }
}

bool IsSingleJsonValue(const std::string& text) {
    Json::CharReaderBuilder builder;
    // Off by default; without it a text such as "{} x" would pass.
    builder["failIfExtra"] = true;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value ignored;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &ignored, nullptr);
    } catch (const Json::Exception&) {
        return false;
    }
}

std::string JsonEscapesToUtf8(const std::string& json) {
    enum class At { Value, String, LineComment, BlockComment } at = At::Value;
    std::string out;
    out.reserve(json.size());
    const size_t n = json.size();
    size_t i = 0;
    // Leaves `i` on the second character, so the caller must `continue`: the loop then steps past
    // it and the copy at the bottom is skipped.
    auto takePair = [&](const char* pair, At then) {
        out += pair;
        ++i;
        at = then;
    };
    for (; i < n; ++i) {
        const char c = json[i];
        const char next = i + 1 < n ? json[i + 1] : '\0';
        switch (at) {
        case At::Value:
            if (c == '"') at = At::String;
            if (c == '/' && next == '/') at = At::LineComment;
            if (c == '/' && next == '*') {
                takePair("/*", At::BlockComment);  // whole, so "/*/" does not end the comment
                continue;
            }
            break;
        case At::LineComment:
            if (c == '\n') at = At::Value;
            break;
        case At::BlockComment:
            if (c == '*' && next == '/') {
                takePair("*/", At::Value);
                continue;
            }
            break;
        case At::String:
            // An escaped quote never ends the string here, since the backslash branch has already
            // taken it along with its backslash.
            if (c == '"') at = At::Value;
            if (c == '\\') {
                const long unit = EscapedUnit(json, i);
                const long low = EscapedUnit(json, i + 6);
                if (unit >= 0x80 && !IsSurrogate(unit)) {
                    out += WideToAnsi(std::u16string(1, static_cast<char16_t>(unit)));
                    i += 5;
                } else if (unit >= 0xD800 && unit <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF) {
                    out += WideToAnsi({static_cast<char16_t>(unit), static_cast<char16_t>(low)});
                    i += 11;
                } else {
                    // Any other escape is copied whole, so an escaped backslash never starts one.
                    out += c;
                    if (i + 1 < n) out += json[++i];
                }
                continue;
            }
            break;
        }
        out += c;
    }
    return out;
}
#pragma GCC diagnostic pop
