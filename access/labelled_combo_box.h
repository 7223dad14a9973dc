// SPDX-License-Identifier: MIT
// On Linux Qt gives a combo box its shown text as its accessible name, whatever name it
// was given, so a screen reader reads "5分钟" (5 minutes) where it should read "提醒频率" (Repeat). A combo box
// that has been given a name keeps it here; its shown text stays its value.
#pragma once

// Once per process, before the first combo box is made: Qt keeps the accessible object it
// first made for a box (filling its list already makes one while a screen reader listens),
// so a box made before this would keep Qt's. The programs do it at start; DescribeControl
// does it too, for windows made without them (tests).
void KeepComboBoxNames();
