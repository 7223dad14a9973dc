// SPDX-License-Identifier: MIT
#include "stopwatch/dialog_units.h"

namespace lapsa {
namespace {

// a * b / c rounded half away from zero, for the non-negative values of a template.
int MulDiv(int a, int b, int c) { return (a * b * 2 + c) / (2 * c); }

}  // namespace

DialogBaseUnits BaseUnitsOf(int latinAlphabetWidth, int charHeight) {
    return {(latinAlphabetWidth / 26 + 1) / 2, charHeight};
}

int DluToPixelsX(int dlu, DialogBaseUnits base) { return MulDiv(dlu, base.x, 4); }
int DluToPixelsY(int dlu, DialogBaseUnits base) { return MulDiv(dlu, base.y, 8); }

}  // namespace lapsa
