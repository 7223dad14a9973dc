// SPDX-License-Identifier: MIT
#include "access/control_text.h"

#include <QWidget>

void DescribeControl(QWidget& control, const QString& name, const QString& toolTip) {
    control.setAccessibleName(name);
    control.setToolTip(toolTip);
}
