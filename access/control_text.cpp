// SPDX-License-Identifier: MIT
#include "access/control_text.h"

#include <QAbstractButton>
#include <QWidget>

void DescribeControl(QWidget& control, const QString& name, const QString& toolTip) {
    control.setAccessibleName(name);
    control.setToolTip(toolTip);
}

void LabelButton(QAbstractButton& button, const QString& text, const QString& name, const QString& toolTip) {
    button.setText(text);
    DescribeControl(button, name, toolTip);
}
