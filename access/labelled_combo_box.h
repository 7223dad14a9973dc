// SPDX-License-Identifier: MIT
// On Linux Qt gives a combo box its shown text as its accessible name, whatever name it
// was given, so a screen reader reads "5分钟" where it should read "提醒频率". A combo box
// that has been given a name keeps it here; its shown text stays its value.
#pragma once

// Once per process, before the first combo box is asked for; DescribeControl does it.
void KeepComboBoxNames();
