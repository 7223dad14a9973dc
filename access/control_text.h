// SPDX-License-Identifier: MIT
// What assistive technology reads for a control and what the pointer shows over it.
#pragma once

#include <QString>

class QAbstractButton;
class QDialogButtonBox;
class QWidget;

// Sets the accessible name and the tooltip of `control`, both in the interface language. A
// combo box is read by that name, not by the text it shows (labelled_combo_box.h).
void DescribeControl(QWidget& control, const QString& name, const QString& toolTip);
// The same for a button, with the text it shows where it has no picture.
void LabelButton(QAbstractButton& button, const QString& text, const QString& name, const QString& toolTip);
// The same for a dialog's standard buttons: each named by the text it shows (Qt's own, in
// the interface language), explained by `acceptTip` or `rejectTip` as its role is.
void DescribeDialogButtons(QDialogButtonBox& buttons, const QString& acceptTip, const QString& rejectTip);
