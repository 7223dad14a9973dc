// SPDX-License-Identifier: MIT
// Which language the interface speaks. No Qt here.
#pragma once

#include <string_view>

enum class InterfaceLanguage {
    Chinese,  // the source texts themselves
    English,
};

// The interface language for a locale name as the system gives it ("zh_CN", "zh_TW.UTF-8",
// "en_US", "C", "POSIX", or empty when nothing is set): Chinese for every Chinese locale
// and for the plain C/POSIX locale, English for any other.
InterfaceLanguage LanguageForLocale(std::string_view localeName);
