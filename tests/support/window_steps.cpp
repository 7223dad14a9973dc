// SPDX-License-Identifier: MIT
#include "tests/support/window_steps.h"

#include <memory>

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>

// Deals with windows that open while a test is stuck in a local event loop. TakeMessage reads and
// accepts a message box that is already visible, while WhenShown polls from a timer until a widget
// turns up or the time is over.
QString TakeMessage(QWidget& window) {
    for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
        if (!box->isVisible()) continue;
        const QString text = box->text();
        box->accept();
        return text;
    }
    return {};
}

void WhenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> step, std::function<void()> giveUp) {
    auto* poll = new QTimer;
    // The lambda outlives this function, so it holds the deadline by shared pointer.
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (QWidget* widget = find()) {
            poll->deleteLater();
            step(widget);
        } else if (deadline->hasExpired()) {
            poll->deleteLater();
            giveUp();
        }
    });
    poll->start(20);
}
