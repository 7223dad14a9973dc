// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/text_codec.h"

namespace {

std::string Encode(const std::string& text, int capacity = 4096, int upper = 0) {
    // The '#' filling means that a terminator found in the buffer was written by the encoder.
    std::vector<char> out(static_cast<size_t>(capacity) + 8, '#');
    EXPECT_NE(UrlEncodeAnsi(text.c_str(), out.data(), capacity, upper), 0);
    std::string result = out.data();
    EXPECT_LT(result.size(), static_cast<size_t>(capacity));  // always fits with its terminator
    return result;
}

std::string Decode(const std::string& text) {
    // The extra byte leaves room for the terminator even when the text is empty.
    std::vector<char> out(text.size() * 2 + 1, '#');
    EXPECT_NE(UrlDecodeToAnsi(text.c_str(), out.data(), static_cast<int>(out.size())), 0);
    return out.data();
}

TEST(UrlEncodeAnsi, EncodesEachByteByItsClass) {
    // The underscore is escaped although '-', '.' and '~' are not, and a space becomes '+'. A
    // multi-byte character is escaped byte by byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AZaz09-.~", "AZaz09-.~"},         {"a b", "a+b"},      {"_", "%5f"}, {"\n", "%0a"},
        {"{\"k\":1}", "%7b%22k%22%3a1%7d"}, {"中", "%e4%b8%ad"}, {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Encode(in), out) << in;
    EXPECT_EQ(Encode("中", 4096, 1), "%E4%B8%AD");
}

TEST(UrlEncodeAnsi, SmallCapacityWritesOnlyWholeItems) {
    // "a_b" with capacity 4 gives "a": adding "%5f" makes 4 characters and the terminator a fifth.
    // Encoding stops there, so "b" is not written either, though it would fit. Cut output still
    // returns non-zero.
    const std::vector<std::tuple<std::string, int, std::string>> cases = {
        {"abc", 1, ""},     {"abc", 3, "ab"},    {"a_b", 3, "a"}, {"a_b", 4, "a"},
        {"a_b", 5, "a%5f"}, {"a_b", 6, "a%5fb"}, {"_", 3, ""},    {"ab_", 5, "ab"},
    };
    for (const auto& [in, capacity, out] : cases) EXPECT_EQ(Encode(in, capacity), out) << in << " " << capacity;
}

TEST(UrlEncodeAnsi, RejectsMissingArguments) {
    char out[8];
    EXPECT_EQ(UrlEncodeAnsi(nullptr, out, 8, 0), 0);
    EXPECT_EQ(UrlEncodeAnsi("a", nullptr, 8, 0), 0);
    EXPECT_EQ(UrlEncodeAnsi("a", out, 0, 0), 0);
    EXPECT_EQ(UrlDecodeToAnsi(nullptr, out, 8), 0);
    EXPECT_EQ(UrlDecodeToAnsi("a", out, -1), 0);
}

TEST(UrlDecodeToAnsi, DecodesBothHexCasesPlusAndStrayPercent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"%7B%7b", "{{"}, {"a+b", "a b"}, {"%e4%b8%ad", "中"},
        {"100%", "100%"},  // stray '%' at the end is kept, nothing read past the end
        {"1%4", "1%4"},   {"%", "%"},     {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Decode(in), out) << in;
}

TEST(UrlDecodeToAnsi, TooSmallBufferFailsInsteadOfOverflowing) {
    char out[4];
    // The text needs 7 bytes with its terminator. Unlike the encoder, the decoder reports failure
    // instead of cutting the result short.
    EXPECT_EQ(UrlDecodeToAnsi("abcdef", out, sizeof out), 0);
}

TEST(WideConversions, RoundTripAndReplaceInvalidUnits) {
    // The last character is a surrogate pair in UTF-16 and four bytes in UTF-8.
    const std::u16string text = u"提醒 a\U0001F600";
    EXPECT_EQ(WideToAnsi(text), "提醒 a\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8ToWideString(WideToAnsi(text)), text);
    EXPECT_EQ(WideToAnsi(u""), "");
    EXPECT_EQ(WideToAnsi(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    // The literal is split so that 'b' is not read as another hex digit of the escape.
    EXPECT_EQ(Utf8ToWideString("a\xFF"
                               "b"),
              u"a\uFFFDb");
    // A three-byte sequence cut after two bytes gives one replacement character for each byte.
    EXPECT_EQ(Utf8ToWideString("\xE4\xB8"), u"\uFFFD\uFFFD");
}

}  // namespace
