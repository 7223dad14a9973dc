// SPDX-License-Identifier: MIT
// The interface language a locale name asks for.
#include <gtest/gtest.h>

#include "i18n/interface_language.h"

TEST(InterfaceLanguage, ChineseForChineseAndTheCLocaleEnglishForAnyOther) {
    const struct {
        const char* locale;
        InterfaceLanguage expected;
    } cases[] = {
        {"zh_CN", InterfaceLanguage::Chinese},
        {"zh_CN.UTF-8", InterfaceLanguage::Chinese},
        {"zh_TW.Big5", InterfaceLanguage::Chinese},
        {"zh-Hans-SG", InterfaceLanguage::Chinese},
        {"zh", InterfaceLanguage::Chinese},
        {"C", InterfaceLanguage::Chinese},
        {"C.UTF-8", InterfaceLanguage::Chinese},
        {"POSIX", InterfaceLanguage::Chinese},
        {"", InterfaceLanguage::Chinese},
        {"en_US.UTF-8", InterfaceLanguage::English},
        {"en", InterfaceLanguage::English},
        {"de_DE@euro", InterfaceLanguage::English},
        {"ja_JP", InterfaceLanguage::English},
        // Only the language part counts: neither a Chinese territory nor a name merely
        // starting with "zh" makes a locale Chinese.
        {"en_CN", InterfaceLanguage::English},
        {"zha_CN", InterfaceLanguage::English},
        {"Cy", InterfaceLanguage::English},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageForLocale(c.locale), c.expected) << '"' << c.locale << '"';
}
