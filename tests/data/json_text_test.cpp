// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/json_text.h"

namespace {

// Checks the conversion of JSON text to and from its stored form. JsonEscapesToUtf8 works on raw
// text and must follow strings, escapes and comments to know what to change. StyledJsonText must
// give text that ParseJsonText reads back as an equal document, and text nested too deep must
// yield false, not an exception.
TEST(JsonEscapesToUtf8, OnlyNonAsciiEscapesInsideStringsBecomeBytes) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {R"("\u4e2d\u6587")", "\"中文\""},
        {R"("\u00e9\u0080")", "\"é\u0080\""},
        {R"("\ud83d\ude00")", "\"😀\""},                          // a surrogate pair is one character
        {R"("\u0001\u001f\u007f")", R"("\u0001\u001f\u007f")"},  // ASCII escapes stay
        {R"("\ud83d" "\ude00x")", R"("\ud83d" "\ude00x")"},      // lone halves have no UTF-8 form
        {R"("\\u4e2d")", R"("\\u4e2d")"},                        // an escaped backslash, then text
        {R"("\"\u4e2d")", "\"\\\"中\""},
        {R"("\u4e2")", R"("\u4e2")"},
        {"// \\u4e2d \"\n\"\\u4e2d\"", "// \\u4e2d \"\n\"中\""},  // comments are kept as written
        {"/* \"\\u4e2d */ \"\\u4e2d\" /*/ \\u4e2d */", "/* \"\\u4e2d */ \"中\" /*/ \\u4e2d */"},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonEscapesToUtf8(c.in), c.out) << c.in;
}

TEST(StyledJsonText, KeepsTheStyledLayoutWithUtf8Text) {
    Json::Value document;
    // b comes before a here, but the styled text has the keys sorted.
    ASSERT_TRUE(ParseJsonText(R"({"b" : ["中", 1], "a" : {"k" : "😀\n"}})", document));
    EXPECT_EQ(StyledJsonText(document),
              "{\n   \"a\" : {\n      \"k\" : \"😀\\n\"\n   },\n   \"b\" : [ \"中\", 1 ]\n}\n");
    Json::Value back;
    ASSERT_TRUE(ParseJsonText(StyledJsonText(document), back));
    EXPECT_EQ(back, document);
}

TEST(ParseJsonText, TextTooDeepForTheReaderIsRefusedNotThrown) {
    // Starts as 7 so that the null check shows a failed parse clears the old value.
    Json::Value value(7);
    EXPECT_FALSE(ParseJsonText(std::string(5000, '[') + std::string(5000, ']'), value));
    EXPECT_TRUE(value.isNull());
    EXPECT_TRUE(ParseJsonText(std::string(100, '[') + std::string(100, ']'), value));
    EXPECT_FALSE(IsSingleJsonValue(std::string(5000, '[') + std::string(5000, ']')));
    // A trailing comment is allowed after the value; a stray % is not.
    EXPECT_TRUE(IsSingleJsonValue("{\"a\":1} // note\n"));
    EXPECT_FALSE(IsSingleJsonValue("{\"a\":1} %"));
}

}  // namespace
