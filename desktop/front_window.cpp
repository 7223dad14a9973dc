// SPDX-License-Identifier: MIT
#include "desktop/front_window.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "desktop/window_fit.h"
#include "render/pixel_rect_qt.h"

namespace {
// Long enough for a window manager to have answered the activation request; the window
// is only marked, never moved, when this runs.
constexpr int kActivationAnswerMs = 500;

// The cloud stays on top of ordinary windows, so a window that must not be covered by it
// stays on top as well; being shown later, it stacks above the cloud.
void KeepAboveCloud(QWidget* window) {
    if (!window->isVisible() && !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
}

void KeepInsideScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) return;
    const QRect frame = window->frameGeometry();
    const PixelRect fitted = FitInside(ToPixelRect(frame), ToPixelRect(screen->availableGeometry()));
    if (fitted.left != frame.x() || fitted.top != frame.y()) window->move(fitted.left, fitted.top);
}
}  // namespace

void BringToFront(QWidget* window, const QString& activationToken) {
    if (window == nullptr) return;
    KeepAboveCloud(window);
    // Wayland's activation protocol takes the token from the environment, while the window
    // is shown and activated; it is good for this once, and no started program may have it.
    if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    window->show();
    KeepInsideScreen(window);
    window->raise();
    window->activateWindow();
    if (!activationToken.isEmpty()) qunsetenv("XDG_ACTIVATION_TOKEN");
    QTimer::singleShot(kActivationAnswerMs, window, [guarded = QPointer<QWidget>(window)] {
        if (guarded && guarded->isVisible() && !guarded->isActiveWindow()) QApplication::alert(guarded);
    });
}
