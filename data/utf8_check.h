// SPDX-License-Identifier: MIT
// Whether narrow text is well-formed UTF-8, the one encoding the stored text uses.
#pragma once

#include <string_view>

// Refuses overlong forms, surrogates and code points above U+10FFFF.
bool IsValidUtf8(std::string_view text);
