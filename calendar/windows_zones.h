// SPDX-License-Identifier: MIT
// Windows time zone names (as Outlook writes them in TZID without a VTIMEZONE) and the
// IANA zone each stands for.
#pragma once

#include <string_view>

// The IANA name of a Windows zone name, or null for any other name.
const char* IanaZoneForWindowsName(std::string_view windowsName);
