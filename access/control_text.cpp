// SPDX-License-Identifier: MIT
#include "access/control_text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QWidget>

#include "access/labelled_combo_box.h"

// Gives a control its accessible name and tooltip; for a combo box, the accessibility factory is
// installed first, so it is in place before the name is set here.
void DescribeControl(QWidget& control, const QString& name, const QString& toolTip) {
    if (qobject_cast<QComboBox*>(&control) != nullptr) KeepComboBoxNames();
    control.setAccessibleName(name);
    control.setToolTip(toolTip);
}

void LabelButton(QAbstractButton& button, const QString& text, const QString& name, const QString& toolTip) {
    button.setText(text);
    DescribeControl(button, name, toolTip);
}

void DescribeDialogButtons(QDialogButtonBox& buttons, const QString& acceptTip, const QString& rejectTip) {
    for (QAbstractButton* button : buttons.buttons()) {
        const bool accepts = buttons.buttonRole(button) == QDialogButtonBox::AcceptRole;
        DescribeControl(*button, button->text().remove(QLatin1Char('&')), accepts ? acceptTip : rejectTip);
    }
}
