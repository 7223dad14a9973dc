// SPDX-License-Identifier: MIT
// What assistive technology reads for a control and what the pointer shows over it.
#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

// Sets the accessible name and the tooltip of `control`, both in the interface language. A
// combo box is read by that name, not by the text it shows (labelled_combo_box.h).
void DescribeControl(QWidget& control, const QString& name, const QString& toolTip);
// The same for a button, with the text it shows where it has no picture.
void LabelButton(QAbstractButton& button, const QString& text, const QString& name, const QString& toolTip);
