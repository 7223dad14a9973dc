// SPDX-License-Identifier: MIT
#include "search/query_field_stand_in.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

QueryFieldStandIn::QueryFieldStandIn(QWidget* parent) : QWidget(parent) {
    // As a line edit is set up, so the same style and palette draw the same pixels.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setBackgroundRole(QPalette::Base);
    setPalette(QApplication::palette("QLineEdit"));
}

bool QueryFieldStandIn::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        QWidget::event(event);
        emit needed(nullptr);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::InputMethod: emit needed(event); return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The field's, not the panel's: a press here never starts a drag.
        return true;
    default: return QWidget::event(event);
    }
}

void QueryFieldStandIn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = contentsRect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    frame.features = QStyleOptionFrame::None;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}
