// SPDX-License-Identifier: MIT
#include "access/accessible_readout.h"

#include <map>
#include <memory>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// The readout itself: a label child of its window's accessible object.
class ReadoutInterface : public QAccessibleInterface {
public:
    ReadoutInterface(QWidget* window, ReadoutSource source) : m_window(window), m_source(std::move(source)) {}

    bool isValid() const override { return !m_window.isNull(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_window); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override {
        if (!m_window) return {};
        if (kind == QAccessible::Name || kind == QAccessible::Value) return m_shown = m_source.text();
        if (kind == QAccessible::Description) return m_source.description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_window) return {};
        const QRect place = m_source.place();
        return QRect(m_window->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !m_window || !m_window->isVisible();
        return s;
    }

    // Tells the listeners when the text has changed since it was last read.
    void Refresh() {
        if (!m_window || !QAccessible::isActive()) return;
        const QString before = m_shown;
        if (text(QAccessible::Name) == before) return;
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }

private:
    QPointer<QWidget> m_window;
    ReadoutSource m_source;
    mutable QString m_shown;
};

// The window's own accessible object with the readout as its last child.
class WindowWithReadout : public QAccessibleWidget {
public:
    WindowWithReadout(QWidget* window, ReadoutInterface* readout)
        : QAccessibleWidget(window, QAccessible::Dialog), m_readout(readout) {}

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        return index == QAccessibleWidget::childCount() ? m_readout : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child == m_readout ? QAccessibleWidget::childCount() : QAccessibleWidget::indexOfChild(child);
    }

private:
    ReadoutInterface* m_readout;
};

// The windows with a readout, and theirs; the readouts are QAccessible's once registered.
std::map<QObject*, ReadoutInterface*>& Readouts() {
    static std::map<QObject*, ReadoutInterface*> readouts;
    return readouts;
}

QAccessibleInterface* WindowsWithReadouts(const QString&, QObject* object) {
    const auto found = Readouts().find(object);
    return found == Readouts().end() ? nullptr : new WindowWithReadout(static_cast<QWidget*>(object), found->second);
}
}  // namespace

void AddAccessibleReadout(QWidget* window, ReadoutSource source, int periodMs) {
    static const bool installed = (QAccessible::installFactory(&WindowsWithReadouts), true);
    (void)installed;
    auto* readout = new ReadoutInterface(window, std::move(source));
    // Owned by QAccessible from here on, and deleted with the window's own object.
    QAccessible::registerAccessibleInterface(readout);
    Readouts()[window] = readout;
    QObject::connect(window, &QObject::destroyed, [window, id = QAccessible::uniqueId(readout)] {
        Readouts().erase(window);
        QAccessible::deleteAccessibleInterface(id);
    });
    auto* timer = new QTimer(window);
    QObject::connect(timer, &QTimer::timeout, window, [readout] { readout->Refresh(); });
    timer->start(periodMs);
}
