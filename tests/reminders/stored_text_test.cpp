// SPDX-License-Identifier: MIT
// The windows' text conversion must give the store the bytes its own codec gives.
#include <gtest/gtest.h>

#include <string>

#include "data/text_codec.h"
#include "reminders/stored_text.h"

TEST(AnsiText, AgreesWithTheStoresCodecOnValidAndBrokenText) {
    const std::u16string wide[] = {
        u"",
        u"提醒 a\U0001F600",
        u"tab\tline\nend",
        std::u16string(1, char16_t(0xD800)),         // lone high surrogate
        u"a" + std::u16string(1, char16_t(0xDC00)),  // lone low surrogate
        u"z" + std::u16string(1, char16_t(0xDBFF)),  // high surrogate at the end
    };
    for (const std::u16string& w : wide) {
        const QString text = QString::fromStdU16String(w);
        EXPECT_EQ(ToStoredText(text), WideToAnsi(w)) << text.toStdString();
    }
    const std::string narrow[] = {
        "",
        "提醒",
        "\xff\xfe",
        "a\xc3",
        "\xe4\xb8 x",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xc0\xaf",
        std::string("nul\0inside", 10),
    };
    for (const std::string& n : narrow) {
        EXPECT_EQ(FromStoredText(n).toStdU16String(), Utf8ToWideString(n)) << n;
        EXPECT_EQ(ToStoredText(FromStoredText(n)), WideToAnsi(Utf8ToWideString(n))) << n;
    }
}
