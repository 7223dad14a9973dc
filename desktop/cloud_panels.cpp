// SPDX-License-Identifier: MIT
#include "desktop/cloud_panels.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace {
// Presses that would start a drag: on Wayland the compositor moves the window; under
// XWayland the panel's own drag (which moves top-level windows) gives way to the cloud's.
class DragToCloud : public QObject {
public:
    DragToCloud(QWidget* cloud, QWidget* panel, bool systemMove)
        : QObject(cloud), m_cloud(cloud), m_panel(panel), m_systemMove(systemMove) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton) return false;
        if (m_systemMove) {
            // The cloud's transparent pixels are outside its input shape already.
            QWindow* window = m_cloud->windowHandle();
            return window != nullptr && window->startSystemMove();
        }
        if (watched != m_panel) return false;
        const QPointF at = m_panel->mapTo(m_cloud, press->position());
        QMouseEvent forwarded(QEvent::MouseButtonPress, at, press->globalPosition(), press->button(), press->buttons(),
                              press->modifiers());
        QCoreApplication::sendEvent(m_cloud, &forwarded);
        return true;
    }

private:
    QWidget* m_cloud;
    QWidget* m_panel;
    bool m_systemMove;
};
}  // namespace

void EmbedPanelsInCloud(QWidget* cloud, QWidget* searchPanel, const QRect& searchPlace, QWidget* toolStrip,
                        const QRect& toolPlace, bool systemMove) {
    QRegion shape = cloud->mask();
    const struct {
        QWidget* panel;
        QRect place;
    } parts[] = {{searchPanel, searchPlace}, {toolStrip, toolPlace}};
    for (const auto& [panel, place] : parts) {
        const bool shown = panel->isVisible();
        panel->setParent(cloud, Qt::Widget);
        panel->setGeometry(place);
        if (shown) panel->show();
        shape += place;
    }
    if (!shape.isEmpty()) cloud->setMask(shape);

    auto* drag = new DragToCloud(cloud, searchPanel, systemMove);
    searchPanel->installEventFilter(drag);
    if (systemMove) cloud->installEventFilter(drag);
}
