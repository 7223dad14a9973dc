// SPDX-License-Identifier: MIT
// The sounds of the desktop's sound themes that suit a due reminder, as the settings
// window offers them: by their names in the freedesktop sound naming, those installed.
#pragma once

#include <vector>

// The translation context of the sounds' texts.
inline constexpr char kThemeSoundContext[] = "ThemeSound";

struct ThemeSoundInfo {
    const char* name;  // the sound naming's name, "alarm-clock-elapsed"
    const char* text;  // UTF-8 source text of what it is called here
};

// The alarm-like sounds of which some installed theme (sounds/<theme>/ in the XDG data
// folders) has a file, in the order offered; "alarm-clock-elapsed", the default, always,
// so the choice the helper has always made is there even where no theme is installed.
std::vector<ThemeSoundInfo> AlarmLikeThemeSounds();
