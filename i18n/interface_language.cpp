// SPDX-License-Identifier: MIT
#include "i18n/interface_language.h"

namespace {
// The part before any ".codeset" or "@modifier".
std::string_view WithoutCodeset(std::string_view name) { return name.substr(0, name.find_first_of(".@")); }
}  // namespace

InterfaceLanguage LanguageForLocale(std::string_view localeName) {
    const std::string_view name = WithoutCodeset(localeName);
    // An unset or plain C locale is the system's default, and the program's own is Chinese.
    if (name.empty() || name == "C" || name == "POSIX") return InterfaceLanguage::Chinese;
    const std::string_view language = name.substr(0, name.find_first_of("_-"));
    return language == "zh" ? InterfaceLanguage::Chinese : InterfaceLanguage::English;
}
