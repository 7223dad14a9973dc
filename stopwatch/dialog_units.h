// SPDX-License-Identifier: MIT
// Dialog units, the measure of the window templates, turned into pixels the way the
// classic dialog manager does it: a horizontal unit is a quarter of the font's average
// Latin letter width, a vertical unit an eighth of its character height.
#pragma once

namespace lapsa {

struct DialogBaseUnits {
    int x;
    int y;
    bool operator==(const DialogBaseUnits&) const = default;
};

// `latinAlphabetWidth`: the width of "A".."Z" followed by "a".."z" in the dialog font.
DialogBaseUnits BaseUnitsOf(int latinAlphabetWidth, int charHeight);

int DluToPixelsX(int dlu, DialogBaseUnits base);
int DluToPixelsY(int dlu, DialogBaseUnits base);

}  // namespace lapsa
