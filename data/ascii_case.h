// SPDX-License-Identifier: MIT
// Letter case of the words people type, for ASCII letters only: every other byte (UTF-8
// text among them) stays as it is, whatever the process's locale.
#pragma once

#include <string>
#include <string_view>

inline std::string AsciiLowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}
