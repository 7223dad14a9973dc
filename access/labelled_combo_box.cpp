// SPDX-License-Identifier: MIT
#include "access/labelled_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {
class NamedComboBox : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        // Not named yet (or never): what Qt's own says, its shown text.
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? Box()->currentText() : widget()->accessibleName();
        case QAccessible::Value: return Box()->currentText();
        default: return QAccessibleWidget::text(kind);
        }
    }

    // The list that drops down, as Qt's own combo box has it.
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    // Mirrors child(): the drop-down view is 0, and any other interface, null included, is -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Box()->view() ? 0 : -1;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            Box()->showPopup();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* NamedComboBoxes(const QString& className, QObject* object) {
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    // An editable box's text is what the user types: Qt's own interface serves it. A name
    // may come after the box is made, and is read when asked for.
    if (box == nullptr || box->isEditable()) return nullptr;
    return new NamedComboBox(box);
}
}  // namespace

void KeepComboBoxNames() {
    // A function-local static installs the factory once, however often this is called; the comma
    // supplies a value because installFactory returns void.
    static const bool installed = (QAccessible::installFactory(&NamedComboBoxes), true);
    (void)installed;
}
