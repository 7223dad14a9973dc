// SPDX-License-Identifier: MIT
// What assistive technology reads for a control and what the pointer shows over it.
#pragma once

#include <QString>

class QWidget;

// Sets the accessible name and the tooltip of `control`, both in the interface language.
void DescribeControl(QWidget& control, const QString& name, const QString& toolTip);
