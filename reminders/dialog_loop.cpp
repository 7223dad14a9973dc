#include "reminders/dialog_loop.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

#include "desktop/front_window.h"

void RunUntilClosed(QDialog& dialog) {
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    QPointer<QDialog> guard(&dialog);
    // Opened from a window that stays above the cloud: it must stack above that window.
    BringToFront(&dialog);
    if (guard && dialog.isVisible()) loop.exec();
}
